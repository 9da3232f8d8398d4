#pragma once
// The device side of rendering, implemented by the GL backend. With none
// installed (plain headless tests), renders and reads report false.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render.h"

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
    // The same read with the bytes as the device holds them, their order in
    // `layout`; by default the RGB read. SettlePixels orders them later.
    virtual bool ReadPixelsAsHeld(RenderTarget& source, int x, int y, int w, int h,
                                  std::vector<uint8_t>& out, PixelLayout& layout) {
        layout = PixelLayout::RgbTopFirst;
        return ReadPixels(source, x, y, w, h, out);
    }
    // Releasing a target also drops a shared frame still asked for it.
    virtual void ReleaseTarget(RenderTarget& target) = 0;
    // Asks for the next frame's view through `camera` to be drawn into `target`
    // and shown from there, so that a capture of the screen's own camera needs
    // no second render; `drawn` runs in that frame's render step once it is
    // drawn. False (and `drawn` never runs) when `camera` is not the one the
    // screen shows or `target` is not the screen's size: render it yourself.
    virtual bool ShareNextFrame(World& /*world*/, Camera& /*camera*/, RenderTarget& /*target*/,
                                std::function<void()> /*drawn*/) {
        return false;
    }
};

}  // namespace gloam
