#pragma once
// The page's content comes in packs (the menu's, one per level, and a common one) that the
// page fetches as they are needed. A level whose packs have not all arrived is held back:
// the current scene stays on screen with the download's progress, and the level loads once
// they are in. Starting a scene fetches the next one's packs, so a player rarely waits.

#include <string>

namespace gloam {
class World;
}

namespace gloam::web {

class ContentPacks {
public:
    // Takes over the world's scene source (the scene loader of `dataDir`).
    ContentPacks(World& world, std::string dataDir, std::string soundsDir);
    // Once a frame, before the world's: loads a held level whose packs are in, and fetches
    // ahead when a new scene is on screen.
    void BeforeFrame();

private:
    bool Load(World& world, int buildIndex);
    // Reads the clips a pack brought that the store has no sound for yet.
    void ReadArrivedClips();

    World& world_;
    std::string dataDir_, soundsDir_;
    int shown_ = -1;    // the scene on screen before this frame's loads
    int held_ = -1;     // a level asked for whose packs are still on their way
    int fetched_ = -2;  // the scene whose next level's packs were asked for
};

}  // namespace gloam::web
