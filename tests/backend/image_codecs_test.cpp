// The PNG and JPEG encoders, checked by decoding what they wrote.
#include <gtest/gtest.h>
#include <spng.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <vector>

#include "platform/image.h"

namespace gloam::testing {
namespace {

// A smooth picture with a hard edge, top row first.
std::vector<uint8_t> Picture(int w, int h) {
    std::vector<uint8_t> v;
    // Integer division keeps the ramps just short of 255: at w = 97 the last column has red 96 *
    // 255 / 97 = 252. Blue jumps from 40 to 200 at column w / 2, which is the hard edge.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v.insert(v.end(),
                     {uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(x < w / 2 ? 40 : 200)});
    return v;
}

TEST(ImageCodecs, PngDecodesToTheSamePixels) {
    // An odd width makes a row 97 * 3 = 291 bytes, not a multiple of four, so any row padding
    // would shift the pixels and fail the comparison.
    const int w = 97, h = 41;
    auto rgb = Picture(w, h);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(rgb.data(), w, h, png));
    spng_ctx* ctx = spng_ctx_new(0);
    // spng reads from this buffer without copying it, so png must stay alive and unchanged until
    // the decode is done.
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr{};
    ASSERT_EQ(spng_get_ihdr(ctx, &ihdr), 0);
    EXPECT_EQ(ihdr.width, uint32_t(w));
    EXPECT_EQ(ihdr.height, uint32_t(h));
    EXPECT_EQ(ihdr.color_type, SPNG_COLOR_TYPE_TRUECOLOR);
    std::vector<uint8_t> back(rgb.size());
    ASSERT_EQ(spng_decode_image(ctx, back.data(), back.size(), SPNG_FMT_RGB8, 0), 0);
    spng_ctx_free(ctx);
    EXPECT_EQ(back, rgb);
}

TEST(ImageCodecs, JpegDecodesCloseToThePixels) {
    // The blue edge at column 48 falls on a boundary of the 16-pixel blocks that 4:2:0 JPEG uses.
    const int w = 96, h = 40;
    auto rgb = Picture(w, h);
    std::vector<uint8_t> jpg;
    ASSERT_TRUE(EncodeJpeg(rgb.data(), w, h, 75, jpg));
    tjhandle tj = tjInitDecompress();
    int dw = 0, dh = 0, sub = 0, space = 0;
    ASSERT_EQ(tjDecompressHeader3(tj, jpg.data(), jpg.size(), &dw, &dh, &sub, &space), 0);
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    EXPECT_EQ(sub, TJSAMP_420);
    std::vector<uint8_t> back(rgb.size());
    ASSERT_EQ(tjDecompress2(tj, jpg.data(), jpg.size(), back.data(), w, w * 3, h, TJPF_RGB, 0), 0);
    tjDestroy(tj);
    double err = 0;
    // JPEG is lossy, so the check is on the mean difference per channel byte: 96 * 40 * 3 = 11520
    // bytes may differ by less than 69120 in total.
    for (size_t i = 0; i < rgb.size(); ++i) err += std::abs(int(rgb[i]) - int(back[i]));
    EXPECT_LT(err / double(rgb.size()), 6.0);
    // The top-left corner stays dark, the bottom-right bright: rows are not flipped.
    EXPECT_LT(back[1], 40);
    // Both indices pick a green byte, which grows with the row: 0 in the source's first row, 39 *
    // 255 / 40 = 248 in its last.
    EXPECT_GT(back[back.size() - 2], 200);
}

TEST(ImageCodecs, EmptyImagesAreRefused) {
    std::vector<uint8_t> out;
    std::string error;
    uint8_t px[3] = {};
    EXPECT_FALSE(EncodePng(px, 0, 1, out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(EncodeJpeg(px, 1, 0, 75, out, &error));
}

TEST(ImageCodecs, OwnDecoderGivesRgbaOfWhatWasWritten) {
    const int w = 16, h = 8;
    auto rgb = Picture(w, h);
    std::vector<uint8_t> png, rgba;
    ASSERT_TRUE(EncodePng(rgb.data(), w, h, png));
    int dw = 0, dh = 0;
    ASSERT_TRUE(DecodePng(std::string(png.begin(), png.end()), dw, dh, rgba));
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    // The loop below indexes four bytes per pixel, so a wrong size has to stop the test here.
    ASSERT_EQ(rgba.size(), size_t(w * h * 4));
    for (size_t p = 0; p < size_t(w * h); ++p) {
        for (size_t c = 0; c < 3; ++c) ASSERT_EQ(rgba[p * 4 + c], rgb[p * 3 + c]) << p;
        ASSERT_EQ(rgba[p * 4 + 3], 255);
    }
    std::string why;
    // Empty, not a PNG at all, and a real PNG cut off halfway; the size printed on failure tells
    // which.
    for (std::string bad : {std::string(), std::string("not a picture"),
                            std::string(png.begin(), png.begin() + long(png.size() / 2))}) {
        EXPECT_FALSE(DecodePng(bad, dw, dh, rgba, &why)) << bad.size();
        EXPECT_NE(why.find("PNG"), std::string::npos);
    }
}

}  // namespace
}  // namespace gloam::testing
