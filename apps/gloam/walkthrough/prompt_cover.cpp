/*
 * Decides whether a prompt's panel hides the thing its button acts on. NamedObject chooses that
 * thing, the shown meshes of it and its children are gathered into one box along the world's axes,
 * and PanelCovers projects the box through the camera and compares it with the panel in screen
 * pixels. Nothing is kept between calls, so the answer holds only for the camera and layout passed
 * in.
 */
#include "walkthrough/prompt_cover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::walkthrough {
namespace {

// Starts inside out so that the first point sets both corners. While `any` is false no mesh has
// been added and the corners mean nothing.
struct Bounds {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool any = false;
};

// An inactive object leaves out its whole subtree, while a disabled drawer leaves out just its own
// mesh and its children are still visited.
void AddDrawn(const GameObject& o, Bounds& b) {
    if (!o.ActiveInScene()) return;
    if (const MeshDrawer* m = o.FindPtr<MeshDrawer>(); m && m->Enabled()) {
        // The bits of k pick the side on x, y and z: k = 5 is (+, -, +). All eight corners are
        // transformed because once the object is turned any of them may be the outermost.
        for (int k = 0; k < 8; ++k) {
            Vec3 c{(k & 1 ? 0.5f : -0.5f) * m->size.x, (k & 2 ? 0.5f : -0.5f) * m->size.y,
                   (k & 4 ? 0.5f : -0.5f) * m->size.z};
            Vec3 p = o.TransformPoint(c);
            b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
            b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
        }
        b.any = true;
    }
    for (const GameObject* c : o.Children()) AddDrawn(*c, b);
}

Bounds DrawnBounds(const GameObject& o) {
    Bounds b;
    AddDrawn(o, b);
    // Falls back to a single point but leaves `any` false, which is how NamedObject tells a drawn
    // object from an undrawn one.
    if (!b.any) b.lo = b.hi = o.Position();
    return b;
}

float Area(const UiRect& r) {
    // Clamping each side matters: rectangles that miss each other on both axes clip to two
    // negative sides, whose product would be a positive area.
    return std::max(0.0f, r.max.x - r.min.x) * std::max(0.0f, r.max.y - r.min.y);
}

UiRect Clip(const UiRect& r, const UiRect& by) {
    return {{std::max(r.min.x, by.min.x), std::max(r.min.y, by.min.y)},
            {std::min(r.max.x, by.max.x), std::min(r.max.y, by.max.y)}};
}

}  // namespace

Vec3 DrawnCentre(const GameObject& o) {
    Bounds b = DrawnBounds(o);
    return (b.lo + b.hi) * 0.5f;
}

GameObject* NamedObject(const Button& button, GameObject* faced) {
    if (faced) return faced;
    // The first binding with a live target decides alone. If its object draws nothing the answer
    // is null, and later bindings are not tried.
    for (const Binding& b : button.Bindings())
        if (b.target.IsAlive()) {
            GameObject& o = b.target->Object();
            return DrawnBounds(o).any ? &o : nullptr;
        }
    return nullptr;
}

std::optional<std::string> PanelCovers(const GameObject& camera, const GameObject& named,
                                       const UiRect& panel, int screenW, int screenH) {
    const Camera* cam = camera.FindPtr<Camera>();
    if (!cam) return std::nullopt;
    float tanY = std::tan(cam->fieldOfView * kDegToRad * 0.5f);
    float tanX = tanY * float(screenW) / float(std::max(screenH, 1));
    Quat inv = camera.Rotation().Inverse();
    // Maps a world point to pixels with y upward. With a field of view of 90 degrees on a screen
    // 720 high, a point 2 m ahead and 0.5 m up lands at 360 * (1 + 0.25) = 450.
    auto project = [&](Vec3 p, Vec2& out) {
        Vec3 v = inv * (p - camera.Position());
        if (v.z < 0.05f) return false;  // behind the eye
        out = {float(screenW) * 0.5f * (1 + v.x / (v.z * tanX)),
               float(screenH) * 0.5f * (1 + v.y / (v.z * tanY))};
        return true;
    };
    Bounds b = DrawnBounds(named);
    Vec2 s;
    if (!project((b.lo + b.hi) * 0.5f, s) || !panel.Contains(s)) return std::nullopt;
    // Something larger than the panel (a wardrobe, a door) still shows around
    // it: hidden means a quarter of what is drawn of it on the screen is covered.
    UiRect drawn{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (int k = 0; k < 8; ++k) {
        Vec2 c;
        if (!project({k & 1 ? b.hi.x : b.lo.x, k & 2 ? b.hi.y : b.lo.y, k & 4 ? b.hi.z : b.lo.z},
                     c))
            return std::nullopt;  // it reaches past the eye: it fills the view
        drawn = {{std::min(drawn.min.x, c.x), std::min(drawn.min.y, c.y)},
                 {std::max(drawn.max.x, c.x), std::max(drawn.max.y, c.y)}};
    }
    UiRect onScreen = Clip(drawn, {{0, 0}, {float(screenW), float(screenH)}});
    // Only the part on the screen counts: of 200 by 400 pixels showing, a panel over 100 by 150
    // hides 15000 of 80000, under a quarter, so it passes. When the area is zero, as for an
    // undrawn object's single point, the centre alone decides.
    if (Area(onScreen) > 0 && Area(Clip(onScreen, panel)) < 0.25f * Area(onScreen))
        return std::nullopt;
    char line[160];
    std::snprintf(line, sizeof line,
                  " is hidden by the prompt's panel: its centre shows at (%.0f, %.0f), inside the "
                  "panel (%.0f, %.0f)-(%.0f, %.0f); move the panel or the standing point",
                  double(s.x), double(s.y), double(panel.min.x), double(panel.min.y),
                  double(panel.max.x), double(panel.max.y));
    return named.Name() + line;
}

}  // namespace gloam::walkthrough
