#include "engine/ui/panel_focus.h"

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/ui.h"

namespace gloam {
namespace {

bool Inside(const GameObject& o, const GameObject& panel) {
    for (const GameObject* p = &o; p; p = p->ParentPtr())
        if (p == &panel) return true;
    return false;
}

// What the focus can rest on in the top-most panel, in drawing order: its
// usable buttons and its sliders.
std::vector<GameObject*> Items(World& w, GameObject*& panel) {
    std::vector<GameObject*> out;
    panel = TopFocusPanel(w);
    if (!panel) return out;
    for (const UiEntry& e : UiDrawOrder(w)) {
        GameObject* o = e.object;
        if (!Inside(*o, *panel)) continue;
        const Button* b = o->FindPtr<Button>();
        const Slider* s = o->FindPtr<Slider>();
        if ((b && b->IsLive() && b->Interactable()) || (s && s->IsLive())) out.push_back(o);
    }
    return out;
}

bool Contains(const std::vector<GameObject*>& items, const GameObject* o) {
    for (GameObject* i : items)
        if (i == o) return true;
    return false;
}

// The item the focus moves to from `at` in the direction (dx, dy): in the
// nearest row (or column) that way, the one least to the side. `farthest`
// takes the farthest row the other way instead, for going round.
GameObject* Nearest(const std::vector<GameObject*>& items, const GameObject* from, Vec3 at, int dx,
                    int dy, bool farthest) {
    auto along = [&](const GameObject* o) {
        Vec3 d = o->Position() - at;
        float a = d.x * float(dx) + d.y * float(dy);
        return farthest ? -a : a;
    };
    auto across = [&](const GameObject* o) {
        Vec3 d = o->Position() - at;
        return std::abs(d.x * float(dy)) + std::abs(d.y * float(dx));
    };
    float row = farthest ? -1e30f : 1e30f;
    for (GameObject* o : items)
        if (o != from && along(o) > 1.0f)
            row = farthest ? std::max(row, along(o)) : std::min(row, along(o));
    constexpr float kRow = 24.0f;  // screen pixels: items this close along count as one row
    GameObject* best = nullptr;
    for (GameObject* o : items) {
        if (o == from || along(o) <= 1.0f || std::abs(along(o) - row) > kRow) continue;
        if (!best || across(o) < across(best) - 0.5f) best = o;
    }
    return best;
}

// Where a panel's focus starts: its top-most item; on one row, the first drawn.
GameObject* First(const std::vector<GameObject*>& items) {
    GameObject* best = nullptr;
    for (GameObject* o : items)
        if (!best || o->Position().y > best->Position().y + 1.0f) best = o;
    return best;
}

void Queue(World& w, Button* b) {
    Ref<Button> ref(b);
    w.QueueUi([ref] {
        if (Button* t = ref.TryGet()) t->Press();
    });
}

}  // namespace

GameObject* PanelFocus::Focused() const {
    GameObject* o = focus_.TryGet();
    if (!o) return nullptr;
    GameObject* panel = nullptr;
    auto items = Items(world_, panel);
    return Contains(items, o) ? o : nullptr;
}

Button* PanelFocus::FocusedButton() const {
    GameObject* o = Focused();
    return o ? o->FindPtr<Button>() : nullptr;
}

void PanelFocus::Move(int dx, int dy) {
    GameObject* panel = nullptr;
    auto items = Items(world_, panel);
    if (items.empty()) return;
    GameObject* from = focus_.TryGet();
    if (!Contains(items, from)) {
        focus_ = Ref<GameObject>(First(items));
        Refresh();
        return;
    }
    Vec3 at = from->Position();
    GameObject* next = Nearest(items, from, at, dx, dy, false);
    // None that way: round to the far end of the same column or row.
    if (!next) next = Nearest(items, from, at, dx, dy, true);
    if (next) focus_ = Ref<GameObject>(next);
    Refresh();
}

bool PanelFocus::Press() {
    Button* b = FocusedButton();
    if (!b) return false;
    Queue(world_, b);
    return true;
}

void PanelFocus::PressSouth() {
    if (!TopFocusPanel(world_)) {
        world_.input().RequestPrompt();
        return;
    }
    if (!Focused()) Move(0, -1);
    Press();
}

bool PanelFocus::TakeKey(Key k) {
    if (!TopFocusPanel(world_)) return false;
    GameObject* o = Focused();
    Slider* s = o ? o->FindPtr<Slider>() : nullptr;
    switch (k) {
        case Key::Left:
        case Key::Right:
            if (s) {
                // A twentieth of the range a press, as a player steps a volume.
                float dir = k == Key::Right ? 1.0f : -1.0f;
                Ref<Slider> ref(s);
                world_.QueueUi([ref, dir] {
                    if (Slider* t = ref.TryGet())
                        t->SetValue(t->Value() + dir * (t->Max() - t->Min()) / 20);
                });
            } else {
                Move(k == Key::Right ? 1 : -1, 0);
            }
            return true;
        case Key::Up:
        case Key::Down:
            Move(0, k == Key::Up ? 1 : -1);
            return true;
        case Key::Enter:
        case Key::Space:
            if (!Focused()) Move(0, -1);
            Press();
            return true;
        default:
            return false;
    }
}

void PanelFocus::Refresh() {
    GameObject* panel = nullptr;
    auto items = Items(world_, panel);
    PointerRouter& router = world_.pointers();
    GameObject* hover = router.Hovered() ? &router.Hovered()->Object() : nullptr;
    GameObject* slide = router.FocusedSlider() ? &router.FocusedSlider()->Object() : nullptr;
    if (panel != panel_.TryGet()) Switch(panel);
    if (!Contains(items, focus_.TryGet()))
        focus_ = items.empty() ? Ref<GameObject>() : Ref<GameObject>(First(items));
    // Whatever the cursor rests on as a panel opens (freed where it was, a
    // frame or two later) is no choice of the player's: only a later move
    // takes the focus.
    if (settle_ > 0) {
        --settle_;
        lastHover_ = Ref<GameObject>(hover);
        lastSlide_ = Ref<GameObject>(slide);
    }
    // The mouse pointing at an item, or dragging a slider, takes the focus there.
    if (hover != lastHover_.TryGet() && Contains(items, hover)) focus_ = Ref<GameObject>(hover);
    if (slide != lastSlide_.TryGet() && Contains(items, slide)) focus_ = Ref<GameObject>(slide);
    lastHover_ = Ref<GameObject>(hover);
    lastSlide_ = Ref<GameObject>(slide);
    Mark();
}

void PanelFocus::Switch(GameObject* panel) {
    // A panel that opens starts at its first item; going back from a panel
    // to the one before finds the focus where it was (on the button that
    // opened it).
    GameObject* left = panel_.TryGet();
    Ref<GameObject> was = focus_;
    focus_ = panel && left && panel == back_.TryGet() ? backFocus_ : Ref<GameObject>();
    back_ = Ref<GameObject>(left);
    backFocus_ = was;
    panel_ = Ref<GameObject>(panel);
    settle_ = kSettleFrames;
}

void PanelFocus::Mark() {
    // On the focused item, and none on a touch screen.
    GameObject* mark = world_.input().mode == InputMode::Touch ? nullptr : focus_.TryGet();
    if (GameObject* before = marked_.TryGet(); before && before != mark)
        if (UiElement* e = before->FindPtr<UiElement>()) e->focused = false;
    if (mark)
        if (UiElement* e = mark->FindPtr<UiElement>()) e->focused = true;
    marked_ = Ref<GameObject>(mark);
}

}  // namespace gloam
