// Read-back pixels put into a capture texture's order, off the frame thread.
#include <algorithm>
#include <cstring>

#include "platform/render.h"

namespace gloam {
namespace {

// Drops every fourth byte, front to back: a pixel's three bytes land at or
// before its own four, so no pixel is overwritten before it is read.
void DropAlpha(uint8_t* p, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t v;
        std::memcpy(&v, p + i * 4, 4);
        std::memcpy(p + i * 3, &v, 4);  // the fourth byte is the next pixel's first
    }
}

void FlipRows(uint8_t* p, size_t rowBytes, int rows) {
    for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(p + size_t(top) * rowBytes, p + size_t(top + 1) * rowBytes,
                         p + size_t(bottom) * rowBytes);
}

}  // namespace

void SettlePixels(std::vector<uint8_t>& pixels, int width, int height, PixelLayout layout) {
    if (layout == PixelLayout::RgbTopFirst || width <= 0 || height <= 0) return;
    const size_t count = size_t(width) * size_t(height);
    if (pixels.size() != count * 4) return;  // not a whole read: leave it as it is
    DropAlpha(pixels.data(), count);
    pixels.resize(count * 3);
    FlipRows(pixels.data(), size_t(width) * 3, height);
}

}  // namespace gloam
