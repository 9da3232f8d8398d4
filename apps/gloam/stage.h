#pragma once
// A fresh game in a data directory of its own, with no window: the world,
// its devices and the input feed. The bot plays on it and replays run on
// it. Without pictures it draws nothing and only lays the screen out.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_feed.h"

namespace gloam {

class World;

struct StageOptions {
    std::string content;    // scenes, prefabs, settings; empty: the built-in data
    std::string renderDir;  // pictures go there; empty: no pixels
    bool echoLog = false;   // the game's log to standard error
    int width = 1280, height = 720;
    uint64_t seed = 0x600d;
    std::string prefs;  // the preferences file to start with (empty: none)
    bool adsFail = false;
};

class Stage {
public:
    explicit Stage(const StageOptions& o);
    ~Stage();
    World& world() { return *world_; }
    InputFeed& feed() { return *feed_; }
    const StageOptions& options() const { return o_; }
    // Build indices of the scenes loaded so far, in order, also one that
    // passed on within its first frame.
    const std::vector<int>& loads() const { return loads_; }
    // One frame of `dt` seconds, with the hooks around it.
    void Frame(float dt);
    void SetScreenSize(int width, int height);
    // Writes the screen as a PPM picture (only when drawing).
    bool Picture(const std::string& path);
    std::function<void(float dt)> beforeFrame;
    std::function<void()> afterFrame;

private:
    struct Devices;
    StageOptions o_;
    std::string dataDir_;
    std::unique_ptr<Devices> devices_;
    std::unique_ptr<World> world_;
    std::unique_ptr<InputFeed> feed_;
    std::vector<int> loads_;
};

// Makes the world's scene source note each scene it loads.
void NoteLoads(World& world, const std::string& content, std::vector<int>& loads);

}  // namespace gloam
