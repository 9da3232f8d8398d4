#include "engine/devices/ui_draw_list.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/ui.h"

namespace gloam {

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

// Elements that cover the whole reference area are backgrounds and fades:
// they fill the screen even where its shape differs from the reference.
bool CoversCanvas(const UiElement& e, const Canvas& c) {
    return e.size.x >= c.referenceResolution.x && e.size.y >= c.referenceResolution.y;
}

// Text on a locked button fades with it.
float TextFactor(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->ParentPtr())
        if (const Button* b = p->FindPtr<Button>(); b && b->IsLive())
            return !b->Interactable() && !b->choice ? 0.45f : 1.0f;
    return 1.0f;
}

void AddRect(std::vector<UiItem>& out, const UiRect& r, Vec3 colour, float alpha, float radius) {
    if (alpha <= 0.0f) return;
    UiItem item;
    item.rect = r;
    item.colour = colour;
    item.alpha = std::min(alpha, 1.0f);
    item.radius = radius;
    out.push_back(std::move(item));
}

void AddText(std::vector<UiItem>& out, const GameObject& o, const TextLabel& t) {
    if (t.alpha <= 0.0f || t.Text().empty()) return;
    float px = t.fontSize * UiScale(o);
    if (px < 1.0f) return;
    UiItem item;
    item.kind = UiItem::Kind::Text;
    const UiElement* e = o.FindPtr<UiElement>();
    item.boxed = e != nullptr;
    if (e) item.rect = ScreenRect(*e);
    Vec3 at = o.Position();
    item.anchor = {at.x, at.y};
    item.text = t.Text();
    item.px = px;
    item.colour = t.colour;
    item.alpha = std::min(t.alpha * TextFactor(o), 1.0f);
    item.align = t.align;
    item.font = t.font;
    out.push_back(std::move(item));
}

void AddSlider(std::vector<UiItem>& out, const UiRect& r, const Slider& s, float scale) {
    float span = s.Max() - s.Min();
    float t = span > 0 ? (s.Value() - s.Min()) / span : 0.0f;
    float mid = r.Centre().y, h = std::max(4.0f * scale, r.Size().y * 0.25f);
    UiRect track{{r.min.x, mid - h * 0.5f}, {r.max.x, mid + h * 0.5f}};
    AddRect(out, track, {0.18f, 0.17f, 0.16f}, 1.0f, h * 0.5f);
    UiRect fill{track.min, {r.min.x + (r.max.x - r.min.x) * t, track.max.y}};
    AddRect(out, fill, {0.62f, 0.55f, 0.42f}, 1.0f, h * 0.5f);
    float k = std::max(h * 1.2f, r.Size().y * 0.8f) * 0.5f;
    Vec2 c{fill.max.x, mid};
    AddRect(out, {{c.x - k, c.y - k}, {c.x + k, c.y + k}}, {0.85f, 0.8f, 0.72f}, 1.0f, 1e9f);
}

// Where an element draws: its screen rectangle, the whole screen for a
// background, a 100-pixel square for an object with no element.
UiRect ElementRect(const UiEntry& entry, const UiRect& screen) {
    const GameObject& o = *entry.object;
    if (const UiElement* e = o.FindPtr<UiElement>())
        return CoversCanvas(*e, *entry.canvas) ? screen : ScreenRect(*e);
    Vec3 p = o.Position();
    float half = 50.0f * UiScale(o);
    return {{p.x - half, p.y - half}, {p.x + half, p.y + half}};
}

void AddPanel(std::vector<UiItem>& out, const UiRect& r, const Image* img, const Button* button,
              float scale) {
    Vec3 colour = button ? ButtonColour(*button, img) : img->colour;
    float alpha = img ? img->alpha : 1.0f;
    if (button && img) alpha = ButtonAlpha(*button, alpha);
    float radius = img ? (img->circle ? 1e9f : img->cornerRadius * scale) : 4.0f * scale;
    if (button && ShowsChosen(*button)) {
        // The chosen one wears a light frame around it.
        float pad = 6.0f * scale;
        AddRect(out, {{r.min.x - pad, r.min.y - pad}, {r.max.x + pad, r.max.y + pad}},
                {0.96f, 0.86f, 0.55f}, 1.0f, radius + pad);
    }
    AddRect(out, r, colour, alpha, radius);
}

// A pale cold frame round the keyboard's or gamepad's focus (a chosen item
// wears a warm one), and a dark inside so that an item without a fill of its
// own still reads as framed.
void AddFocusMark(std::vector<UiItem>& out, const UiRect& r, float scale) {
    float pad = 5.0f * scale, radius = 10.0f * scale;
    AddRect(out, {{r.min.x - pad, r.min.y - pad}, {r.max.x + pad, r.max.y + pad}},
            {0.82f, 0.9f, 1.0f}, 1.0f, radius + pad);
    AddRect(out, r, {0.08f, 0.07f, 0.06f}, 1.0f, radius);
}

// The settings' brightness reference stands for the 3D view: it follows the
// brightness as the view does, while every other element keeps its look.
bool ShowsTheView(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->ParentPtr())
        if (p->HasTag(kBrightnessReferenceTag)) return true;
    return false;
}

}  // namespace

void BuildUiDrawList(World& world, int width, int height, float brightness,
                     std::vector<UiItem>& out) {
    out.clear();
    const UiRect screen{{0, 0}, {float(width), float(height)}};
    for (const UiEntry& entry : UiDrawOrder(world)) {
        const GameObject& o = *entry.object;
        float scale = UiScale(o);
        UiRect r = ElementRect(entry, screen);
        const Image* img = o.FindPtr<Image>();
        const Button* button = o.FindPtr<Button>();
        if (img && !img->IsLive()) img = nullptr;
        if (button && !button->IsLive()) button = nullptr;
        if (const UiElement* e = o.FindPtr<UiElement>(); e && e->focused)
            AddFocusMark(out, r, scale);
        size_t first = out.size();
        if (img || button) AddPanel(out, r, img, button, scale);
        if (brightness != 1.0f && first < out.size() && ShowsTheView(o))
            for (size_t i = first; i < out.size(); ++i) {
                Vec3& c = out[i].colour;
                c = {std::min(c.x * brightness, 1.0f), std::min(c.y * brightness, 1.0f),
                     std::min(c.z * brightness, 1.0f)};
            }
        if (const Slider* s = o.FindPtr<Slider>(); s && s->IsLive()) AddSlider(out, r, *s, scale);
        if (const TextLabel* t = o.FindPtr<TextLabel>(); t && t->IsLive()) AddText(out, o, *t);
    }
}

}  // namespace gloam
