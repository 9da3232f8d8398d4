#pragma once
// `gloam walkthrough`: plays walkthroughs on a fresh game, one scene or the
// whole game in order (then the stars run), at a fixed 60 frames per second
// of game time, drawing only when asked.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_feed.h"

namespace gloam {
class World;
}

namespace gloam::walkthrough {

struct SessionOptions {
    std::string content;     // scenes, prefabs, walkthroughs; empty: the built-in data
    std::string renderDir;   // one picture per step there; empty: no pixels
    std::string recordFile;  // keep the run as a recording
    bool echoLog = false;    // the game's log to standard error
    int width = 1280, height = 720;
};

// A fresh game in a data directory of its own: the world, its devices, the feed.
class Stage {
public:
    explicit Stage(const SessionOptions& o);
    ~Stage();
    World& world() { return *world_; }
    InputFeed& feed() { return *feed_; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& renderDir() const { return renderDir_; }
    // Build indices of the scenes loaded so far, in order.
    const std::vector<int>& loads() const { return loads_; }
    // One frame of 1/60 s, recorded when recording.
    void Frame();
    // Writes the screen as a PPM picture (with --render only).
    bool Picture(const std::string& path);
    // Hooks around every frame (recording); set before the first frame.
    std::function<void()> beforeFrame, afterFrame;

private:
    struct Devices;
    std::string renderDir_;
    std::string dataDir_;
    std::unique_ptr<Devices> devices_;
    std::unique_ptr<World> world_;
    std::unique_ptr<InputFeed> feed_;
    std::vector<int> loads_;
};

// Plays `target` ("all", a scene file name with or without .json, or a build
// index); prints one line per walkthrough and the first failure. Exit status.
int RunWalkthroughs(const std::string& target, const SessionOptions& o);

// The walkthrough files of the content folder.
std::string WalkthroughPath(const std::string& content, const std::string& sceneFile,
                            bool stars = false);

// Plays one walkthrough on a stage from the scene it is in; the failure or nothing.
std::optional<std::string> PlayOn(Stage& stage, const std::string& walkthroughFile,
                                  const std::string& label, int* stepsDone = nullptr);

}  // namespace gloam::walkthrough
