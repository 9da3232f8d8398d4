/*
 * Fits canvases to the screen, lists their objects in drawing order, and answers hit tests and the
 * F and Enter keys from that list. UiDrawOrder handles one outermost canvas at a time and appends
 * the results, so a canvas with a higher sortOrder lies wholly over a lower one. Hit tests and the
 * key search read the list backwards to meet the top-most first. InstallPromptShortcut ties the
 * search to the start of the frame and leaves the press itself to the UI queue.
 */
#include "engine/ui_layout.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/world.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam {
namespace {

// Only `s` is lowered, so `word` must be given in lower case.
bool ContainsNoCase(const std::string& s, const char* word) {
    std::string a;
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char c : s) a += char(std::tolower(static_cast<unsigned char>(c)));
    return a.find(word) != std::string::npos;
}

// The on-screen joystick is found by name: its object (or a parent) or one
// of its scripts is called after it.
bool IsJoystick(const GameObject& o) {
    // A match on a parent counts, so every button below a joystick object is left out as well.
    for (const GameObject* p = &o; p; p = p->ParentPtr()) {
        if (ContainsNoCase(p->Name(), "joystick")) return true;
        for (auto& c : p->Components())
            if (Script* s = c->AsScript(); s && ContainsNoCase(s->ClassName(), "joystick")) return true;
    }
    return false;
}

void Walk(GameObject& o, Canvas* canvas, std::vector<UiEntry>& out) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    // Depth is the index within `out`; UiDrawOrder passes a fresh list per canvas, so it restarts
    // at 0. Objects under a nested canvas are still listed with the outermost one.
    out.push_back({&o, canvas, int(out.size())});
    for (GameObject* c : o.Children()) Walk(*c, canvas, out);
}

int OrderOf(const GameObject& o) {
    const UiElement* e = o.FindPtr<UiElement>();
    return e ? e->order : 0;
}

}  // namespace

float CanvasFactor(const Canvas& c, int screenW, int screenH) {
    float rw = c.referenceResolution.x > 0 ? c.referenceResolution.x : 1280.0f;
    float rh = c.referenceResolution.y > 0 ? c.referenceResolution.y : 720.0f;
    // The tighter side decides: 1280x720 on a 1024x768 screen gives 0.8 and 1.07, so 0.8. The
    // picture is then 1024x576, and LayoutCanvases puts its origin at (0, 96).
    return std::min(float(screenW) / rw, float(screenH) / rh);
}

void LayoutCanvases(World& w, int screenW, int screenH) {
    for (GameObject* o : w.Objects()) {
        Canvas* c = o->FindPtr<Canvas>();
        if (!c || o->IsDestroyed()) continue;
        float f = CanvasFactor(*c, screenW, screenH);
        Vec3 scale{f, f, 1};
        Vec3 pos{(float(screenW) - c->referenceResolution.x * f) * 0.5f,
                 (float(screenH) - c->referenceResolution.y * f) * 0.5f, 0};
        // Only touch the transform when it changes, so transform versions stay quiet.
        if (o->LocalScale() != scale) o->SetLocalScale(scale);
        // Only a canvas object without a parent is moved; one below another object keeps its local
        // position.
        if (o->ParentPtr() == nullptr && o->LocalPosition() != pos) o->SetLocalPosition(pos);
    }
}

Canvas* CanvasOf(const GameObject& o) {
    // Stops at the first canvas found, live or not; one that is not live gives null.
    for (const GameObject* p = &o; p; p = p->ParentPtr())
        if (Canvas* c = p->FindPtr<Canvas>()) return c->IsLive() ? c : nullptr;
    return nullptr;
}

UiRect ScreenRect(const UiElement& e) {
    const GameObject& o = e.Object();
    Vec3 p = o.Position();
    Vec3 s = o.WorldScale();
    Vec2 half{std::abs(e.size.x * s.x) * 0.5f, std::abs(e.size.y * s.y) * 0.5f};
    return {{p.x - half.x, p.y - half.y}, {p.x + half.x, p.y + half.y}};
}

float UiScale(const GameObject& o) { return std::abs(o.WorldScale().y); }

std::vector<UiEntry> UiDrawOrder(World& w) {
    std::vector<std::pair<Canvas*, GameObject*>> canvases;
    for (GameObject* o : w.Objects()) {
        // The lookup starts at the parent, since from the object itself it would find this very
        // canvas.
        Canvas* c = o->FindPtr<Canvas>();
        // A canvas inside another canvas is drawn as part of the outer one.
        if (!c || !c->IsLive() || (o->ParentPtr() && CanvasOf(*o->ParentPtr()))) continue;
        canvases.push_back({c, o});
    }
    // Objects() has no stable order: break ties by handle, which follows creation.
    std::sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) {
        if (a.first->sortOrder != b.first->sortOrder) return a.first->sortOrder < b.first->sortOrder;
        return a.second->handle().index < b.second->handle().index;
    });
    std::vector<UiEntry> out;
    for (auto& [canvas, root] : canvases) {
        std::vector<UiEntry> part;
        Walk(*root, canvas, part);
        // Orders are compared across the whole canvas, not just among siblings. Equal ones keep
        // the walk's sequence, so a child with its parent's order is drawn over it.
        std::stable_sort(part.begin(), part.end(), [](const UiEntry& a, const UiEntry& b) {
            return OrderOf(*a.object) < OrderOf(*b.object);
        });
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::vector<UiElement*> UiHitTest(World& w, Vec2 p) {
    std::vector<UiElement*> hits;
    auto order = UiDrawOrder(w);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        UiElement* e = it->object->FindPtr<UiElement>();
        if (e && e->IsLive() && e->receivesPointer && ScreenRect(*e).Contains(p)) hits.push_back(e);
    }
    return hits;
}

Button* ShortcutButton(World& w) {
    auto order = UiDrawOrder(w);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Button* b = it->object->FindPtr<Button>();
        // Buttons that are not interactable are passed over, so the key can reach one drawn
        // beneath them.
        if (b && b->IsLive() && b->Interactable() && !IsJoystick(*it->object)) return b;
    }
    return nullptr;
}

void InstallPromptShortcut(World& w) {
    World* world = &w;
    w.AddSystem(Phase::FrameStart, [world] {
        const InputState& in = world->input();
        if (!in.Pressed(Key::F) && !in.Pressed(Key::Enter)) return;
        Button* b = ShortcutButton(*world);
        if (!b) return;
        // The press runs later from the queue, when the button may already be gone; the Ref then
        // yields null and nothing happens.
        Ref<Button> ref(b);
        world->QueueUi([ref] {
            if (Button* target = ref.TryGet()) target->Press();
        });
    });
}

}  // namespace gloam
