/*
 * Places canvases so that world positions under them are screen pixels, and answers from one
 * ordered list what is drawn, hit, focused or pressed. LayoutCanvases writes the transforms;
 * ScreenRect and UiScale read them back, so their results fit the screen only once layout has run
 * for its current size. UiDrawOrder rebuilds its list on every call by finding the outermost live
 * canvases and walking down each. The panel lookups, the hit test and the shortcut search read
 * that list from its end, so what is drawn last wins.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/services/player_settings.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam {
namespace {

// Only buttons the data marks (prompt panels) answer the keys: the joystick,
// the HUD's own buttons and the menus are left unmarked.
bool IsShortcut(const GameObject& o) {
    const UiElement* e = o.FindPtr<UiElement>();
    return e && e->shortcut;
}

// Depth first, each parent before its children (a button under its
// caption), siblings by their order, then as listed.
void Walk(GameObject& o, Canvas* canvas, bool touchShown, std::vector<UiEntry>& out) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    // Returning here drops the whole subtree, so children of a hidden touch control are neither
    // drawn, hit nor found by the key searches.
    if (const UiElement* e = o.FindPtr<UiElement>();
        e && ((e->touchOnly && !touchShown) || (e->editorOnly && !o.world().options().editor)))
        return;
    // A nested canvas takes over as the canvas of the entries below it; one that is not live hides
    // everything under it.
    if (Canvas* c = o.FindPtr<Canvas>()) {
        if (!c->IsLive()) return;
        canvas = c;
    }
    // `out` is shared by all the roots, so the number runs on from one canvas to the next.
    out.push_back({&o, canvas, int(out.size())});
    // Sorts a copy, leaving the object's own child list in its order. Children without an element
    // count as order 0, and the stable sort keeps equal ones as listed.
    std::vector<GameObject*> kids(o.Children().begin(), o.Children().end());
    std::stable_sort(kids.begin(), kids.end(), [](GameObject* a, GameObject* b) {
        const UiElement* ea = a->FindPtr<UiElement>();
        const UiElement* eb = b->FindPtr<UiElement>();
        return (ea ? ea->order : 0) < (eb ? eb->order : 0);
    });
    for (GameObject* c : kids) Walk(*c, canvas, touchShown, out);
}

}  // namespace

float CanvasFactor(const Canvas& c, int screenW, int screenH) {
    // A missing or negative reference side falls back to 1280 or 720, which also keeps the
    // divisions below from dividing by zero.
    float rw = c.referenceResolution.x > 0 ? c.referenceResolution.x : 1280.0f;
    float rh = c.referenceResolution.y > 0 ? c.referenceResolution.y : 720.0f;
    return std::min(float(screenW) / rw, float(screenH) / rh);
}

namespace {

// Moves the elements directly under a canvas that keep to the screen's edges: the reference
// rectangle's margin (and the safe area) is added on their side, in the canvas's units.
void AnchorChildren(World& w, GameObject& canvas, Vec2 margin, float f) {
    const InputState::Insets& safe = w.input().safeArea;
    for (GameObject* c : canvas.Children()) {
        UiElement* e = c->FindPtr<UiElement>();
        if (!e || e->anchor.empty() || f <= 0) continue;
        // The first position seen is kept as the base. Each layout starts again from it, so
        // repeated frames or a resized screen do not add one shift to another.
        if (!e->anchorBaseSet) {
            e->anchorBase = c->LocalPosition();
            e->anchorBaseSet = true;
        }
        const std::string& a = e->anchor;
        // "bottomRight": the first side in lower case, the second capitalised.
        auto has = [&](const char* side, const char* joined) {
            return a.starts_with(side) || a.find(joined) != std::string::npos;
        };
        // With a margin of 60 pixels, a factor of 1.5 and a top inset of 30, a "top" element rises
        // (60 - 30) / 1.5 = 20 units. An inset larger than the margin moves it inward instead.
        Vec3 p = e->anchorBase;
        if (has("left", "Left")) p.x -= (margin.x - safe.left) / f;
        if (has("right", "Right")) p.x += (margin.x - safe.right) / f;
        if (has("bottom", "Bottom")) p.y -= (margin.y - safe.bottom) / f;
        if (has("top", "Top")) p.y += (margin.y - safe.top) / f;
        if (Distance(c->LocalPosition(), p) > 1e-4f) c->SetLocalPosition(p);
    }
}

}  // namespace

void LayoutCanvases(World& w, int screenW, int screenH) {
    for (GameObject* o : w.Objects()) {
        Canvas* c = o->FindPtr<Canvas>();
        if (!c || o->IsDestroyed()) continue;
        // A canvas inside another is already scaled by the outer one.
        bool nested = false;
        for (GameObject* p = o->ParentPtr(); p && !nested; p = p->ParentPtr())
            nested = p->FindPtr<Canvas>() != nullptr;
        if (nested) continue;
        float f = CanvasFactor(*c, screenW, screenH);
        // Half of what the scaled reference leaves over: 1280x720 on a 1920x1200 screen gives f =
        // 1.5 and a margin of (0, 60).
        Vec2 margin{(float(screenW) - c->referenceResolution.x * f) * 0.5f,
                    (float(screenH) - c->referenceResolution.y * f) * 0.5f};
        Vec3 pos{margin.x, margin.y, 0};
        Vec2 factor{f, f};
        // Stretches each axis by its own factor, which leaves no margin; that is why the anchoring
        // below is skipped for such a canvas.
        if (c->fillScreen && c->referenceResolution.x > 0 && c->referenceResolution.y > 0) {
            factor = {float(screenW) / c->referenceResolution.x,
                      float(screenH) / c->referenceResolution.y};
            pos = {0, 0, 0};
        }
        // The screen's place is the same wherever the canvas hangs (even under a
        // moving, turning object): set in world terms. Only touch the transform
        // when it changes, so transform versions stay quiet.
        Vec3 ps = o->ParentPtr() ? o->ParentPtr()->WorldScale() : Vec3{1, 1, 1};
        // Cancels the parent's world scale: a factor of 1.5 under a parent scaled by 2 becomes a
        // local 0.75. For a parent scale near zero the factor is used undivided.
        auto div = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        Vec3 scale{div(factor.x, ps.x), div(factor.y, ps.y), div(1.0f, ps.z)};
        if (o->LocalScale() != scale) o->SetLocalScale(scale);
        if (!(o->Rotation() == Quat{})) o->SetRotation(Quat{});
        if (Distance(o->Position(), pos) > 1e-4f) o->SetPosition(pos);
        if (!c->fillScreen) AnchorChildren(w, *o, margin, f);
    }
}

Canvas* CanvasOf(const GameObject& o) {
    // The nearest canvas decides: if it is not live the result is null, even with a live one
    // further up.
    for (const GameObject* p = &o; p; p = p->ParentPtr())
        if (Canvas* c = p->FindPtr<Canvas>()) return c->IsLive() ? c : nullptr;
    return nullptr;
}

UiRect ScreenRect(const UiElement& e) {
    const GameObject& o = e.Object();
    Vec3 p = o.Position();
    Vec3 s = o.WorldScale();
    // The absolute values keep min below max under a mirrored (negative) scale. A 200x50 element
    // at scale 1.5 reaches 150 and 37.5 pixels from its centre. Rotation is not considered.
    Vec2 half{std::abs(e.size.x * s.x) * 0.5f, std::abs(e.size.y * s.y) * 0.5f};
    return {{p.x - half.x, p.y - half.y}, {p.x + half.x, p.y + half.y}};
}

float UiScale(const GameObject& o) {
    return std::abs(o.WorldScale().y);
}

std::vector<UiEntry> UiDrawOrder(World& w) {
    // Outermost canvases by sort order; a canvas inside another draws in its place.
    std::vector<GameObject*> roots;
    for (GameObject* root : w.Roots()) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->ActiveSelf()) continue;
            if (Canvas* c = o->FindPtr<Canvas>()) {
                if (c->IsLive()) roots.push_back(o);
                // Stops at the outermost canvas, live or not, so a nested one is never listed as a
                // root and drawn twice.
                continue;
            }
            // Pushed in reverse so that the stack pops them in listed order, which the stable sort
            // then keeps for canvases of equal sort order.
            for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
                stack.push_back(*it);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
        return a->FindPtr<Canvas>()->sortOrder < b->FindPtr<Canvas>()->sortOrder;
    });
    std::vector<UiEntry> out;
    bool touchShown = TouchControlsShown(w);
    for (GameObject* r : roots)
        if (r->ActiveInScene()) Walk(*r, nullptr, touchShown, out);
    return out;
}

bool TouchControlsShown(World& w) {
    const InputState& in = w.input();
    return in.mode == InputMode::Touch || in.pointerMode ||
           SettingOn(w.prefs(), SettingKeys::kTouchControls);
}

GameObject* TopModalPanel(World& w) {
    auto order = UiDrawOrder(w);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (const UiElement* e = it->object->FindPtr<UiElement>(); e && e->IsLive() && e->modal)
            return it->object;
    return nullptr;
}

GameObject* TopFocusPanel(World& w) {
    auto order = UiDrawOrder(w);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (const UiElement* e = it->object->FindPtr<UiElement>();
            e && e->IsLive() && (e->modal || e->panel))
            return it->object;
    return nullptr;
}

std::vector<GameObject*> PointerReachable(World& w) {
    auto order = UiDrawOrder(w);
    size_t from = 0;
    for (size_t i = order.size(); i-- > 0;)
        if (const UiElement* e = order[i].object->FindPtr<UiElement>();
            e && e->IsLive() && e->modal) {
            // The last modal in drawing order is the top-most. Its children follow it in the list,
            // so they stay reachable; with no modal `from` stays 0 and everything is.
            from = i;
            break;
        }
    std::vector<GameObject*> out;
    for (size_t i = from; i < order.size(); ++i) out.push_back(order[i].object);
    return out;
}

bool PressBackButton(World& w, bool keyboardEscape) {
    GameObject* panel = TopFocusPanel(w);
    if (!panel) return false;
    for (GameObject* o : PointerReachable(w)) {
        Button* b = o->FindPtr<Button>();
        if (!b || !b->IsLive() || !(b->backKey || (keyboardEscape && b->escapeKey)) ||
            !b->Interactable())
            continue;
        bool inside = false;
        for (GameObject* p = o; p && !inside; p = p->ParentPtr()) inside = p == panel;
        if (!inside) continue;
        // The press runs later from the queue, when the button may be gone, hence the Ref. True
        // means only that a press was queued, and the first match ends the search so one key gives
        // one press.
        Ref<Button> ref(b);
        w.QueueUi([ref] {
            if (Button* target = ref.TryGet()) target->Press();
        });
        return true;
    }
    return false;
}

std::vector<UiElement*> UiHitTest(World& w, Vec2 p) {
    std::vector<UiElement*> hits;
    auto order = UiDrawOrder(w);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        UiElement* e = it->object->FindPtr<UiElement>();
        // Elements behind a modal panel are not filtered out here.
        if (e && e->IsLive() && e->receivesPointer && ScreenRect(*e).Contains(p)) hits.push_back(e);
    }
    return hits;
}

Button* ShortcutButton(World& w, const std::function<bool(const Button&)>& eligible) {
    auto order = UiDrawOrder(w);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Button* b = it->object->FindPtr<Button>();
        // The mark must be on the button's own object; one on a parent panel does not count.
        if (b && b->IsLive() && b->Interactable() && IsShortcut(*it->object) &&
            (!eligible || eligible(*b)))
            return b;
    }
    return nullptr;
}

}  // namespace gloam
