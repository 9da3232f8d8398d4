#pragma once
// A render device that draws no pixels: each frame it only lays the
// on-screen elements out for a screen of a set size, so pointers find them
// where a real screen would show them. The bot and replays run on it.

#include "engine/devices/render_device.h"
#include "engine/ui/ui_layout.h"

namespace gloam {

class LayoutDevice final : public RenderDevice {
public:
    LayoutDevice(int width, int height) : width_(width), height_(height) {}
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void DrawFrame(World& world) override { LayoutCanvases(world, width_, height_); }
    bool RenderCamera(World&, Camera&, RenderTarget*) override { return false; }
    bool ReadPixels(RenderTarget&, int, int, int, int, std::vector<uint8_t>&) override {
        return false;
    }
    void ReleaseTarget(RenderTarget&) override {}

private:
    int width_, height_;
};

}  // namespace gloam
