#pragma once
// `gloam walkthrough`: plays walkthroughs on a fresh game, one scene or the
// whole game in order (then the stars run), at a fixed 60 frames per second
// of game time, drawing only when asked.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage.h"

namespace gloam::walkthrough {

struct SessionOptions {
    std::string content;     // scenes, prefabs, walkthroughs; empty: the built-in data
    std::string renderDir;   // one picture per step there; empty: no pixels
    std::string recordFile;  // keep the run as a recording
    bool echoLog = false;    // the game's log to standard error
    bool stars = false;      // one scene: its star walkthrough (walkthroughs/stars/)
    int width = 1280, height = 720;
};

// Plays `target` ("all", a scene file name with or without .json, or a build
// index); prints one line per walkthrough and the first failure. Exit status.
int RunWalkthroughs(const std::string& target, const SessionOptions& o);

// The walkthrough files of the content folder.
std::string WalkthroughPath(const std::string& content, const std::string& sceneFile,
                            bool stars = false);

// Plays one walkthrough on a stage from the scene it is in; the failure or
// nothing (`report`: a line on standard output when it passes).
std::optional<std::string> PlayOn(Stage& stage, const std::string& walkthroughFile,
                                  const std::string& label, bool report = false);

}  // namespace gloam::walkthrough
