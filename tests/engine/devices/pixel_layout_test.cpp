// Pixels read as the driver holds them (RGBA, bottom row first) put in a
// capture texture's order, in place or a band of rows at a time: every byte
// where a plain index says, whatever the row's length.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render.h"

namespace gloam::testing {
namespace {

TEST(SettlePixels, RgbaBottomFirstBecomesRgbTopFirstInPlace) {
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {3, 1}, {1, 4}, {5, 3}, {6, 2}, {7, 3}, {9, 2}, {64, 33}, {1920, 2}};
    for (Size s : sizes) {
        SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h);
        std::vector<uint8_t> px(size_t(s.w) * size_t(s.h) * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7 + i / 251);
        const std::vector<uint8_t> read = px;
        // The same picture settled two rows at a time into a separate buffer.
        std::vector<uint8_t> banded(size_t(s.w) * size_t(s.h) * 3);
        for (int r = 0; r < s.h; r += 2)
            SettleRows(read.data(), s.w, s.h, PixelLayout::RgbaBottomFirst, r, 2,
                       &banded[size_t(r) * size_t(s.w) * 3]);
        SettlePixels(px, s.w, s.h, PixelLayout::RgbaBottomFirst);
        EXPECT_EQ(banded, px);
        ASSERT_EQ(px.size(), size_t(s.w) * size_t(s.h) * 3);
        size_t wrong = 0;
        for (int r = 0; r < s.h; ++r)
            for (int c = 0; c < s.w; ++c)
                for (int k = 0; k < 3; ++k)
                    wrong += px[(size_t(r) * size_t(s.w) + size_t(c)) * 3 + size_t(k)] !=
                             read[(size_t(s.h - 1 - r) * size_t(s.w) + size_t(c)) * 4 + size_t(k)];
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(SettlePixels, SettledOrPartialPixelsAreLeftAlone) {
    std::vector<uint8_t> rgb(4 * 2 * 3, 9);
    SettlePixels(rgb, 4, 2, PixelLayout::RgbTopFirst);
    EXPECT_EQ(rgb, std::vector<uint8_t>(4 * 2 * 3, 9));
    std::vector<uint8_t> cut(4 * 2 * 4 - 1, 5);  // not a whole read of 4 x 2
    SettlePixels(cut, 4, 2, PixelLayout::RgbaBottomFirst);
    EXPECT_EQ(cut, std::vector<uint8_t>(4 * 2 * 4 - 1, 5));
}

}  // namespace
}  // namespace gloam::testing
