/*
 * Bakes a fixed set of characters into a one-channel texture and turns UTF-8 lines into textured
 * quads. Load has to succeed first, since it fills the glyph records and the texture. Measure and
 * Layout then take the same path: Decode gives the code points, Find gives a record for each, and
 * baked sizes are scaled by px / bakedPx_. Both add up the same advances, so a measured width
 * matches what is laid out.
 */
#include "backend/gl/gl_text.h"

#include <stb_truetype.h>

#include "platform/files.h"

namespace gloam::gl {
namespace {

// ASCII, Latin-1 and Latin Extended-A, and the comma-below letters of Romanian.
constexpr struct {
    char32_t first;
    int count;
} kRanges[] = {{0x20, 95}, {0xA0, 96}, {0x100, 128}, {0x218, 4}, {0x2018, 8}, {0x2026, 1}};

const stbtt_packedchar* Chars(const std::vector<unsigned char>& g) {
    return reinterpret_cast<const stbtt_packedchar*>(g.data());
}

}  // namespace

TextAtlas::~TextAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool TextAtlas::Load(const std::string& fontFile, float bakedPx, int width, int height) {
    bakedPx_ = bakedPx;
    width_ = width;
    height_ = height;
    std::string font;
    if (ReadWholeFile(fontFile, FileKinds::Font, font) != ReadResult::Read || font.empty())
        return false;
    const auto* fontData = reinterpret_cast<const unsigned char*>(font.data());
    int total = 0;
    for (auto& r : kRanges) total += r.count;
    // Sized once for all 332 characters, because the pack ranges below keep pointers into this
    // buffer.
    glyphs_.assign(size_t(total) * sizeof(stbtt_packedchar), 0);
    auto* chars = reinterpret_cast<stbtt_packedchar*>(glyphs_.data());
    std::vector<stbtt_pack_range> ranges;
    int offset = 0;
    for (auto& r : kRanges) {
        // The offset is the index of the range's first record: 0, 95, 191 and so on. U+00E9 is
        // thus record 95 + (0xE9 - 0xA0) = 168.
        ranges_.push_back({r.first, r.count, offset});
        stbtt_pack_range pr{};
        pr.font_size = bakedPx_;
        pr.first_unicode_codepoint_in_range = int(r.first);
        pr.num_chars = r.count;
        pr.chardata_for_range = chars + offset;
        ranges.push_back(pr);
        offset += r.count;
    }
    std::vector<unsigned char> pixels(size_t(width_) * size_t(height_));
    stbtt_pack_context pc;
    // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pc, pixels.data(), width_, height_, 0, 1, nullptr)) return false;
    int ok = stbtt_PackFontRanges(&pc, fontData, 0, ranges.data(), int(ranges.size()));
    stbtt_PackEnd(&pc);
    if (!ok) return false;
    float a, d, gap;
    // Asked for at a height of 1, so the results can simply be multiplied by any px.
    stbtt_GetScaledFontVMetrics(fontData, 0, 1.0f, &a, &d, &gap);
    ascent_ = a;
    descent_ = d;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed bytes; the default alignment of 4 would skew an atlas whose width is
    // not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

const void* TextAtlas::Find(char32_t c) const {
    for (const Range& r : ranges_)
        if (c >= r.first && c < r.first + char32_t(r.count))
            return Chars(glyphs_) + r.offset + (c - r.first);
    // A character outside the ranges is shown as '?'. The test stops the recursion when '?' itself
    // is not there, as before Load.
    return c == U'?' ? nullptr : Find(U'?');
}

std::vector<char32_t> TextAtlas::Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // n is the number of continuation bytes. A stray byte, or a sequence cut off by the end of
        // the text, costs one '?' and one byte.
        if (n < 0 || i + size_t(n) >= s.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9, n is 1 and c starts as 3; the loop makes
        // it (3 << 6) | 0x29 = 0xE9.
        char32_t c = n == 0 ? b : char32_t(b & (0x3F >> n));
        bool good = true;
        for (int k = 1; k <= n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cb & 0xC0) != 0x80) good = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(good ? c : U'?');
        // After a bad sequence only the lead byte is skipped, so C3 41 gives '?' and then 'A'.
        i += good ? size_t(n) + 1 : 1;
    }
    return out;
}

float TextAtlas::Measure(std::string_view line, float px) const {
    float w = 0;
    for (char32_t c : Decode(line))
        if (auto* g = static_cast<const stbtt_packedchar*>(Find(c))) w += g->xadvance;
    return w * px / bakedPx_;
}

void TextAtlas::Layout(std::string_view line, float px, float x, float y,
                       std::vector<float>& out) const {
    float k = px / bakedPx_;
    float pen = 0;
    for (char32_t c : Decode(line)) {
        auto* g = static_cast<const stbtt_packedchar*>(Find(c));
        if (!g) continue;
        // Glyph boxes are y-down from the baseline in stb; the screen is y-up.
        float x0 = x + (pen + g->xoff) * k, x1 = x + (pen + g->xoff2) * k;
        // yoff is negative above the baseline, so y0 is the glyph's top: at k = 0.5 a yoff of -40
        // puts it 20 pixels above y.
        float y0 = y - g->yoff * k, y1 = y - g->yoff2 * k;
        float u0 = float(g->x0) / float(width_), u1 = float(g->x1) / float(width_);
        float v0 = float(g->y0) / float(height_), v1 = float(g->y1) / float(height_);
        out.insert(out.end(), {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                               x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1});
        pen += g->xadvance;
    }
}

}  // namespace gloam::gl
