#pragma once
// The device side of rendering, implemented by the GL backend. With none
// installed (plain headless tests), renders and reads report false.

#include <cstdint>
#include <vector>

namespace gloam {

class Camera;
class RenderTarget;
class World;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // The frame's picture: the world calls it at its render step.
    virtual void DrawFrame(World& /*world*/) {}
    // Draws the world through `camera` into `target` (null: the screen).
    virtual bool RenderCamera(World& world, Camera& camera, RenderTarget* target) = 0;
    // Reads RGB pixels of an area of `source`, rows top row first, into `out`
    // (w * h * 3 bytes). (x, y) is the area's bottom-left corner, y upward like
    // screen positions; an area outside the target reads nothing (false).
    virtual bool ReadPixels(RenderTarget& source, int x, int y, int w, int h,
                            std::vector<uint8_t>& out) = 0;
    virtual void ReleaseTarget(RenderTarget& target) = 0;
};

}  // namespace gloam
