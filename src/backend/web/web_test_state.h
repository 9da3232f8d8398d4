#pragma once
// What the page shows tests as JSON: the scene, the player's place and
// heading, and every live on-screen element with its rectangle and caption.

#include <string>

namespace gloam {
class World;
}

namespace gloam::web {

// `frameMs`: the game's recent time per frame on the page's thread.
std::string TestStateJson(World& world, int screenW, int screenH, double frameMs);

}  // namespace gloam::web
