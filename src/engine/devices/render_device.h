#pragma once
// The device side of rendering, implemented by the GL backend. It draws frame
// views the world builds and never reads the scene itself. With none
// installed (plain headless tests), renders and reads report false.

#include <cstdint>
#include <vector>

#include "engine/devices/frame_view.h"
#include "platform/render.h"

namespace gloam {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // The screen's size in pixels, which the on-screen elements are laid out
    // for every frame. False: the device has no screen (nothing is laid out).
    virtual bool ScreenSize(int& /*width*/, int& /*height*/) const { return false; }
    // Whether the device draws frames: one that only lays the screen out
    // gets no frame views.
    virtual bool DrawsFrames() const { return true; }
    // Whether a capture of the shown view can take the screen's own frame
    // (FrameView::captures); otherwise captures render on their own.
    virtual bool SharesFrames() const { return false; }
    // The mean cost of recent frames in milliseconds (0: not measured), and
    // whether it includes waiting for the display (a GPU's paced swaps), so
    // that a cost at the display's pace says only that frames keep up.
    virtual double FrameCostMs() const { return 0; }
    virtual bool CostIncludesPacing() const { return false; }
    // The frame's picture, at the world's render step.
    virtual void DrawFrame(const FrameView& /*view*/) {}
    // Draws `view` into `target` (null: the screen), with its on-screen
    // elements when it has any.
    virtual bool RenderView(const FrameView& view, RenderTarget* target) = 0;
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
};

}  // namespace gloam
