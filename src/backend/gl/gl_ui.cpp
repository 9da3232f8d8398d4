#include "backend/gl/gl_ui.h"

#include <algorithm>
#include <sstream>

#include "engine/core/world.h"
#include "engine/services/player_settings.h"
#include "platform/ui.h"

namespace gloam::gl {
namespace {

// Elements that cover the whole reference area are backgrounds and fades:
// they fill the screen even where its shape differs from the reference.
bool CoversCanvas(const UiElement& e, const Canvas& c) {
    return e.size.x >= c.referenceResolution.x && e.size.y >= c.referenceResolution.y;
}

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

Vec3 ButtonLook(const Button& b) {
    if (!b.Interactable()) return b.choice ? b.normalColour : b.disabledColour;
    if (b.held) return b.pressedColour;
    return b.hovered ? b.hoverColour : b.normalColour;
}

Vec3 ButtonColour(const Button& b, const Image* image) {
    Vec3 look = ButtonLook(b);
    if (!image || image->colour == Vec3{1, 1, 1}) return look;
    auto mix = [](Vec3 a, Vec3 c, float t) { return a * (1 - t) + c * t; };
    if (!b.Interactable())
        return b.choice ? image->colour : mix(image->colour, b.disabledColour, 0.6f);
    if (b.held) return mix(image->colour, b.pressedColour, 0.5f);
    if (b.hovered) return mix(image->colour, {1, 1, 1}, 0.18f);
    return image->colour;
}

float ButtonAlpha(const Button& b, float imageAlpha) {
    // A locked button must not pass for a usable one: it fades as well as greys.
    return !b.Interactable() && !b.choice ? imageAlpha * 0.5f : imageAlpha;
}

bool ShowsChosen(const Button& b) {
    return b.choice && !b.Interactable();
}

namespace {

// Text on a locked button fades with it.
float TextFactor(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->ParentPtr())
        if (const Button* b = p->FindPtr<Button>(); b && b->IsLive())
            return !b->Interactable() && !b->choice ? 0.45f : 1.0f;
    return 1.0f;
}

}  // namespace

UiPainter::UiPainter(const UiProgram& program, std::string fontFile) : p_(program) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    hasFont_ = atlas_.Load(fontFile);
}

UiPainter::~UiPainter() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiPainter::Rect(const UiRect& r, Vec3 c, float alpha, float radius) {
    if (alpha <= 0.0f) return;
    Vec2 half = r.Size() * 0.5f;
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

void UiPainter::Text(const GameObject& o, const TextLabel& t) {
    if (!hasFont_ || t.alpha <= 0.0f || t.Text().empty()) return;
    float scale = UiScale(o);
    float px = t.fontSize * scale;
    if (px < 1.0f) return;
    const UiElement* e = o.FindPtr<UiElement>();
    UiRect box = e ? ScreenRect(*e) : UiRect{};
    Vec3 at = o.Position();
    float width = e ? box.Size().x : 0.0f;
    auto lines = Wrap(atlas_, t.Text(), px, width);
    float lineH = px * 1.2f;
    // The block of lines is centred on the object; its first baseline sits
    // an ascent below the block's top.
    float blockH = lineH * float(lines.size() - 1) + (atlas_.Ascent(px) - atlas_.Descent(px));
    float baseline = at.y + blockH * 0.5f - atlas_.Ascent(px);
    verts_.clear();
    for (const std::string& line : lines) {
        float w = atlas_.Measure(line, px);
        float x = at.x - w * 0.5f;
        if (t.align == TextLabel::Align::Left) x = e ? box.min.x : at.x;
        if (t.align == TextLabel::Align::Right) x = e ? box.max.x - w : at.x - w;
        atlas_.Layout(line, px, x, baseline, verts_);
        baseline -= lineH;
    }
    if (verts_.empty()) return;
    glUniform4f(p_.colour, t.colour.x, t.colour.y, t.colour.z,
                std::min(t.alpha * TextFactor(o), 1.0f));
    glUniform1i(p_.mode, 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * sizeof(float)), verts_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts_.size() / 4));
}

void UiPainter::Draw(World& world, int width, int height) {
    auto order = UiDrawOrder(world);
    float brightness = SettingValue(world.prefs(), SettingKeys::kBrightness);
    if (order.empty() && brightness == 1.0f) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p_.id);
    glUniform2f(p_.screen, float(width), float(height));
    glUniform1i(p_.atlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.Texture());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const UiRect screen{{0, 0}, {float(width), float(height)}};
    for (const UiEntry& entry : order) {
        const GameObject& o = *entry.object;
        const UiElement* e = o.FindPtr<UiElement>();
        UiElement fallback;
        const UiElement& el = e ? *e : fallback;
        UiRect r = e ? ScreenRect(*e) : UiRect{};
        if (!e) {
            Vec3 p = o.Position();
            float half = 50.0f * UiScale(o);
            r = {{p.x - half, p.y - half}, {p.x + half, p.y + half}};
        }
        if (e && CoversCanvas(el, *entry.canvas)) r = screen;
        float scale = UiScale(o);
        if (e && e->focused) FocusMark(r, scale);
        const Image* img = o.FindPtr<Image>();
        const Button* button = o.FindPtr<Button>();
        if (img && !img->IsLive()) img = nullptr;
        if (button && !button->IsLive()) button = nullptr;
        if (img || button) {
            Vec3 colour = button ? ButtonColour(*button, img) : img->colour;
            float alpha = img ? img->alpha : 1.0f;
            if (button && img) alpha = ButtonAlpha(*button, alpha);
            float radius = img ? (img->circle ? 1e9f : img->cornerRadius * scale) : 4.0f * scale;
            if (button && ShowsChosen(*button)) {
                // The chosen one wears a light frame around it.
                float pad = 6.0f * scale;
                Rect({{r.min.x - pad, r.min.y - pad}, {r.max.x + pad, r.max.y + pad}},
                     {0.96f, 0.86f, 0.55f}, 1.0f, radius + pad);
            }
            Rect(r, colour, alpha, radius);
        }
        if (const Slider* s = o.FindPtr<Slider>(); s && s->IsLive()) {
            float span = s->Max() - s->Min();
            float t = span > 0 ? (s->Value() - s->Min()) / span : 0.0f;
            float mid = r.Centre().y, h = std::max(4.0f * scale, r.Size().y * 0.25f);
            UiRect track{{r.min.x, mid - h * 0.5f}, {r.max.x, mid + h * 0.5f}};
            Rect(track, {0.18f, 0.17f, 0.16f}, 1.0f, h * 0.5f);
            UiRect fill{track.min, {r.min.x + (r.max.x - r.min.x) * t, track.max.y}};
            Rect(fill, {0.62f, 0.55f, 0.42f}, 1.0f, h * 0.5f);
            float k = std::max(h * 1.2f, r.Size().y * 0.8f) * 0.5f;
            Vec2 c{fill.max.x, mid};
            Rect({{c.x - k, c.y - k}, {c.x + k, c.y + k}}, {0.85f, 0.8f, 0.72f}, 1.0f, 1e9f);
        }
        if (const TextLabel* t = o.FindPtr<TextLabel>(); t && t->IsLive()) Text(o, *t);
    }
    if (brightness != 1.0f) Brighten(screen, brightness);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void UiPainter::FocusMark(const UiRect& r, float scale) {
    // A pale cold frame round the keyboard's or gamepad's focus (a chosen item
    // wears a warm one), and a dark inside so that an item without a fill of
    // its own still reads as framed.
    float pad = 5.0f * scale, radius = 10.0f * scale;
    Rect({{r.min.x - pad, r.min.y - pad}, {r.max.x + pad, r.max.y + pad}}, {0.82f, 0.9f, 1.0f},
         1.0f, radius + pad);
    Rect(r, {0.08f, 0.07f, 0.06f}, 1.0f, radius);
}

void UiPainter::Brighten(const UiRect& screen, float factor) {
    // The player's brightness scales the finished picture, the reference mark with it.
    if (factor > 1.0f) {
        glBlendFunc(GL_DST_COLOR, GL_ONE);  // dst + dst * (factor - 1)
        Rect(screen, Vec3{1, 1, 1} * (factor - 1.0f), 1.0f, 0.0f);
    } else {
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // dst * factor
        Rect(screen, Vec3{1, 1, 1} * factor, 1.0f, 0.0f);
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace gloam::gl
