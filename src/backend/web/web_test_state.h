#pragma once
// What the page shows tests as JSON: the scene, the player's place and
// heading, and every live on-screen element with its rectangle and caption.

#include <string>

namespace gloam {
class World;
}

namespace gloam::web {

// `frameMs`: the game's recent time per frame on the page's thread; `viewScale`: the share
// of the screen the 3D view is drawn at.
// Takes a screenshot of the player's view through the game's own capture script
// (added to the camera when the scene has none): PNG at `width` x `height`,
// written on the next frame. False when the scene has no camera.
bool CaptureScreenshot(World& world, int width, int height);

std::string TestStateJson(World& world, int screenW, int screenH, double frameMs, float viewScale);

}  // namespace gloam::web
