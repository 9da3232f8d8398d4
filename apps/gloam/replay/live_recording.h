#pragma once
// `gloam --record FILE`: the game's own run kept as a recording, from the
// input feed its devices use, frame by frame.

#include <cstdint>
#include <string>
#include <vector>

#include "replay/recording.h"

namespace gloam {
class InputFeed;
class World;
}  // namespace gloam

namespace gloam::replay {

struct LiveStart {
    std::string content;
    int scene = 0;
    int width = 1280, height = 720;
    bool adsFail = false;
    uint64_t seed = 0;
};

class LiveRecording {
public:
    // Before the first scene loads: notes the preferences as they are and
    // watches the feed and the scene loads.
    bool Start(World& world, InputFeed& feed, const std::string& path, const LiveStart& s,
               std::string* error);
    void BeforeFrame(float dt, int screenW, int screenH);
    void AfterFrame();
    bool Finish();
    bool active() const { return recorder_.IsOpen(); }

private:
    World* world_ = nullptr;
    InputFeed* feed_ = nullptr;
    std::string content_;
    std::vector<int> loads_;
    Recorder recorder_;
};

}  // namespace gloam::replay
