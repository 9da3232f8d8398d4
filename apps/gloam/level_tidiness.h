#pragma once
// Set-dressing faults a player sees although the level plays: props whose
// colliders pass into each other or into the walls, things floating above
// whatever is under them, and the level's name written over a light or a
// bright object as the player first looks.

#include <string>
#include <vector>

#include "engine/scene/plan.h"

namespace gloam::levels {

constexpr float kTidySlack = 0.02f;  // metres a collider may pass in, or a piece float

// One line per fault of a prepared scene, "file: /objects/N: what".
std::vector<std::string> CheckTidiness(const ScenePlan& plan);

// The faults of the scene files named (every scene of the list when none is).
// A scene named in the content's scenes/untidy.txt reports its faults as
// `warnings` while it is being dressed again; the list may only shrink: a
// listed scene with no fault is a fault of the list.
struct TidyResult {
    std::vector<std::string> errors, warnings;
};
TidyResult CheckTidiness(const std::string& contentDir, const std::vector<std::string>& files);

// Whether the content's scenes/untidy.txt names the scene file ("level8.json"); the
// walkthroughs of a listed level tell of a prompt hiding what it offers and play on.
bool ListedUntidy(const std::string& contentDir, const std::string& sceneFile);

}  // namespace gloam::levels
