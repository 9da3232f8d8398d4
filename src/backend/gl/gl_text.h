#pragma once
// A glyph atlas of DejaVu Sans made with stb_truetype: Latin letters with
// the accents the game's texts use, laid out as textured quads.

#include <GLES3/gl3.h>

#include <string>
#include <string_view>
#include <vector>

namespace gloam::gl {

class TextAtlas {
public:
    ~TextAtlas();
    // False when the font file cannot be read. Glyphs are baked at `bakedPx`
    // into an atlas of `width` x `height`.
    bool Load(const std::string& fontFile, float bakedPx = 56.0f, int width = 1024,
              int height = 1024);
    GLuint Texture() const { return texture_; }

    // Width in pixels of one line at `px` pixels high.
    float Measure(std::string_view line, float px) const;
    // Ascent and descent (negative) in pixels, at `px`.
    float Ascent(float px) const { return ascent_ * px; }
    float Descent(float px) const { return descent_ * px; }
    // Appends two triangles per glyph (x, y, u, v per vertex; y upward) for
    // one line starting at `x` on the baseline `y`.
    void Layout(std::string_view line, float px, float x, float y, std::vector<float>& out) const;

    // The Unicode code points of a UTF-8 text; broken bytes become '?'.
    static std::vector<char32_t> Decode(std::string_view utf8);

private:
    struct Range {
        char32_t first;
        int count;
        int offset;  // into glyphs_
    };
    const void* Find(char32_t c) const;

    GLuint texture_ = 0;
    int width_ = 1024, height_ = 1024;
    float bakedPx_ = 56.0f;
    float ascent_ = 0.8f, descent_ = -0.2f;  // per pixel of height
    std::vector<Range> ranges_;
    std::vector<unsigned char> glyphs_;  // stbtt_packedchar records
};

}  // namespace gloam::gl
