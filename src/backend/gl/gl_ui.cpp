/*
 * Draws flat or rounded rectangles and text with one shader program and one vertex buffer that is
 * refilled for each draw call. Draw sets the program, blending and buffers, then sends each item
 * to Rect or Text; these rely on that state and do not set it themselves. Text wraps and aligns
 * its lines, gathers their quads in verts_ and hands them to Glyphs. Brighten reuses Rect with
 * other blend functions to scale the picture already in the target.
 */
#include "backend/gl/gl_ui.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace gloam::gl {
namespace {

// Words of a line wrapped to `width` pixels (no wrapping when width <= 0).
std::vector<std::string> Wrap(const TextAtlas& atlas, const std::string& text, float px,
                              float width) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (width <= 0 || atlas.Measure(line, px) <= width) {
            out.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string word, cur;
        while (words >> word) {
            std::string next = cur.empty() ? word : cur + " " + word;
            // A line breaks only before a word that would overflow it. A single word wider than
            // the limit stays whole on its own line and sticks out.
            if (!cur.empty() && atlas.Measure(next, px) > width) {
                out.push_back(cur);
                cur = word;
            } else {
                cur = next;
            }
        }
        out.push_back(cur);
    }
    return out;
}

}  // namespace

UiPainter::UiPainter(const UiProgram& program, std::string fontFile, std::string displayFontFile)
    : p_(program) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Each vertex is four floats: a screen position, then a pair that is a texture coordinate for
    // glyphs and an offset from the centre for rectangles.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    hasFont_ = atlas_.Load(fontFile);
    // Titles are large: baked bigger, so they stay sharp at a hundred pixels and more.
    hasDisplay_ = !displayFontFile.empty() && display_.Load(displayFontFile, 96.0f, 2048, 1024);
}

UiPainter::~UiPainter() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiPainter::Rect(const UiRect& r, Vec3 c, float alpha, float radius) {
    if (alpha <= 0.0f) return;
    Vec2 half = r.Size() * 0.5f;
    // The radius cannot pass half the shorter side: a 200 x 40 box asked for 30 gets 20, which
    // makes its ends half circles.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    float v[] = {r.min.x, r.min.y, -half.x, -half.y, r.max.x, r.min.y, half.x,  -half.y,
                 r.max.x, r.max.y, half.x,  half.y,  r.min.x, r.max.y, -half.x, half.y};
    glUniform4f(p_.colour, c.x, c.y, c.z, std::min(alpha, 1.0f));
    glUniform1i(p_.mode, radius > 0.5f ? 1 : 0);
    glUniform2f(p_.halfSize, half.x, half.y);
    glUniform1f(p_.radius, radius);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

// Takes whole triangles of four floats per vertex, as TextAtlas::Layout writes them, and samples
// whichever atlas is bound to unit 0.
void UiPainter::Glyphs(const std::vector<float>& verts, Vec3 c, float alpha) {
    glUniform4f(p_.colour, c.x, c.y, c.z, alpha);
    glUniform1i(p_.mode, 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size() / 4));
}

void UiPainter::Text(const UiItem& t) {
    bool display = t.font == TextLabel::Font::Display && hasDisplay_;
    if (!hasFont_ && !display) return;
    // This local hides the member of the same name for the rest of the function; the sans atlas is
    // reached through this->atlas_.
    const TextAtlas& atlas_ = display ? display_ : this->atlas_;
    float px = t.px;
    const UiRect& box = t.rect;
    float width = t.boxed ? box.Size().x : 0.0f;
    auto lines = Wrap(atlas_, t.text, px, width);
    float lineH = px * 1.2f;
    // The block of lines is centred on the object; its first baseline sits
    // an ascent below the block's top.
    float blockH = lineH * float(lines.size() - 1) + (atlas_.Ascent(px) - atlas_.Descent(px));
    // With an ascent of 0.8 and a descent of -0.2, one line at 40 px has a block of 40 and its
    // baseline 12 below the anchor, so it reaches 20 above and 20 below.
    float baseline = t.anchor.y + blockH * 0.5f - atlas_.Ascent(px);
    verts_.clear();
    for (const std::string& line : lines) {
        float w = atlas_.Measure(line, px);
        float x = t.anchor.x - w * 0.5f;
        if (t.align == TextLabel::Align::Left) x = t.boxed ? box.min.x : t.anchor.x;
        if (t.align == TextLabel::Align::Right) x = t.boxed ? box.max.x - w : t.anchor.x - w;
        atlas_.Layout(line, px, x, baseline, verts_);
        baseline -= lineH;
    }
    if (verts_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, atlas_.Texture());
    if (display) {
        // A dark outline: the glyphs laid eight times around their place first,
        // so the letters read over a bright lamp as over a dark wall.
        float d = std::max(1.5f, px * 0.04f);
        outline_.resize(verts_.size());
        // Steps of an eighth of a turn. Only positions move; the texture coordinates are copied.
        // The shift is 4 pixels at 100 px and never under 1.5.
        for (int k = 0; k < 8; ++k) {
            float a = float(k) * 0.785398f;
            float dx = std::cos(a) * d, dy = std::sin(a) * d;
            for (size_t i = 0; i < verts_.size(); i += 4) {
                outline_[i] = verts_[i] + dx;
                outline_[i + 1] = verts_[i + 1] + dy;
                outline_[i + 2] = verts_[i + 2];
                outline_[i + 3] = verts_[i + 3];
            }
            Glyphs(outline_, {0.02f, 0.015f, 0.01f}, t.alpha * 0.8f);
        }
    }
    Glyphs(verts_, t.colour, t.alpha);
    // Draw binds the sans atlas once for all items, so it has to be back before the next text.
    if (display) glBindTexture(GL_TEXTURE_2D, this->atlas_.Texture());
}

void UiPainter::Draw(const std::vector<UiItem>& items, int width, int height) {
    if (items.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque target leaves it opaque: at a
    // source alpha of 0.5 over 1 the result is 0.5 + 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p_.id);
    glUniform2f(p_.screen, float(width), float(height));
    glUniform1i(p_.atlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.Texture());
    glBindVertexArray(vao_);
    // The vertex array does not record this binding, and glBufferData in Rect and Glyphs writes to
    // whatever buffer is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const UiItem& item : items) {
        if (item.kind == UiItem::Kind::Text)
            Text(item);
        else
            Rect(item.rect, item.colour, item.alpha, item.radius);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Covers the viewport with one rectangle whose colour acts as a multiplier. For a pixel of 0.5, a
// factor of 1.3 gives 0.5 + 0.5 * 0.3 = 0.65 and a factor of 0.8 gives 0.4.
void UiPainter::Brighten(int width, int height, float factor) {
    if (factor == 1.0f) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(p_.id);
    glUniform2f(p_.screen, float(width), float(height));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const UiRect screen{{0, 0}, {float(width), float(height)}};
    if (factor > 1.0f) {
        glBlendFunc(GL_DST_COLOR, GL_ONE);  // dst + dst * (factor - 1)
        Rect(screen, Vec3{1, 1, 1} * (factor - 1.0f), 1.0f, 0.0f);
    } else {
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // dst * factor
        Rect(screen, Vec3{1, 1, 1} * factor, 1.0f, 0.0f);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace gloam::gl
