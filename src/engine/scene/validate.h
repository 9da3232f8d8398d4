#pragma once
// The level validator: everything the loader checks, and what only a whole
// level can show: reference fields left unset, clip and trigger names a
// script plays that its target lacks, a level exit with no next scene, menu
// targets missing from the scene list, and places to reach outside the walls.
// What each script needs comes from its registration (platform/registry.h).

#include <string>
#include <vector>

#include "engine/scene/loader.h"

namespace gloam {

// The problems of a preferences file, one line each.
void ValidatePrefs(const std::string& path, std::vector<std::string>& out);

// The content folder a file lies in: the nearest folder above it that holds
// scenes/index.json; empty when none does.
std::string ContentFolderOf(const std::string& file);

// Validates scene files (every scene of the list, the prefabs and the data
// folder's settings.json when `files` is empty). Files named settings.json,
// prefs.json or index.json are checked as such. Returns one line per problem.
std::vector<std::string> ValidateScenes(const SceneLoader& loader,
                                        const std::vector<std::string>& files);

}  // namespace gloam
