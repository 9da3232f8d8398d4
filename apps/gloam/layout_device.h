#pragma once
// A render device that draws no pixels: each frame the world only lays the
// on-screen elements out for its screen of a set size, so pointers find them
// where a real screen would show them. The bot and replays run on it.

#include "engine/devices/render_device.h"

namespace gloam {

class LayoutDevice final : public RenderDevice {
public:
    LayoutDevice(int width, int height) : width_(width), height_(height) {}
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    bool ScreenSize(int& width, int& height) const override {
        width = width_;
        height = height_;
        return true;
    }
    bool DrawsFrames() const override { return false; }
    bool RenderView(const FrameView&, RenderTarget*) override { return false; }
    bool ReadPixels(RenderTarget&, int, int, int, int, std::vector<uint8_t>&) override {
        return false;
    }
    void ReleaseTarget(RenderTarget&) override {}

private:
    int width_, height_;
};

}  // namespace gloam
