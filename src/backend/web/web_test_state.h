#pragma once
// What the page shows tests as JSON: the scene, the player's place and
// heading, and every live on-screen element with its rectangle and caption.

#include <string>

namespace gloam {
class World;
}

namespace gloam::web {

// Takes a screenshot of the player's view through the game's own capture script
// (added to the camera when the scene has none): PNG at `width` x `height`,
// written on the next frame. False when the scene has no camera.
bool CaptureScreenshot(World& world, int width, int height);

// `frameMs`: the recent time from one frame's start to the next; `cpuMs`: the page thread's
// own work in it; `viewScale`: the share of the screen the 3D view is drawn at.
std::string TestStateJson(World& world, int screenW, int screenH, double frameMs, double cpuMs,
                          float viewScale);

}  // namespace gloam::web
