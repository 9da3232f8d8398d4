/*
 * Finds the element under a pointer and carries the pointer's events to the object that holds it.
 * Down, Move and Up update the input state at once through TrackInput and queue the rest on the
 * world, where Deliver and Hover run later. For that reason there are two records: down_ follows
 * the device, while held_ follows what has been delivered. Deliver fixes the holder at Down, and
 * the drags and the Up that follow go to it wherever the pointer is.
 */
#include "engine/input/pointers.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam {
namespace {

// The position is the centre, and the edges count as inside. The absolute scale lets a mirrored
// element be hit too: a width of 100 at scale -2 reaches 100 to each side.
bool Contains(const GameObject& o, const UiElement& e, Vec2 p) {
    Vec3 c = o.Position();
    Vec3 s = o.WorldScale();
    return std::fabs(p.x - c.x) <= e.size.x * std::fabs(s.x) * 0.5f &&
           std::fabs(p.y - c.y) <= e.size.y * std::fabs(s.y) * 0.5f;
}

// Components that aren't live don't count, so an object whose only button is switched off lets the
// pointer pass to its parents.
bool TakesPointers(const GameObject& o) {
    for (auto& c : o.Components()) {
        if (!c->IsLive()) continue;
        if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Slider*>(c.get()))
            return true;
        if (Script* s = c->AsScript(); s && s->moments().pointer) return true;
    }
    return false;
}

// Walks the scene in drawing order, keeping the top-most element under p.
struct HitSearch {
    Vec2 p;
    bool touchShown = true;
    const std::set<const GameObject*>* reachable = nullptr;  // null: all
    UiElement* best = nullptr;
    std::tuple<int, int, long> bestKey{};
    long index = 0;

    // An inactive object, a canvas that isn't live or a hidden touch-only element ends the walk
    // for everything below it. A nested canvas replaces the sort order for its own children.
    void Visit(GameObject& o, int sortOrder) {
        if (!o.ActiveSelf()) return;  // walked from the roots, so the parents are active
        if (Canvas* c = o.FindPtr<Canvas>()) {
            if (!c->IsLive()) return;
            sortOrder = c->sortOrder;
        }
        UiElement* e = o.FindPtr<UiElement>();
        if (e && e->touchOnly && !touchShown) return;
        ++index;
        if (e && e->IsLive() && e->receivesPointer && Contains(o, *e, p) &&
            (!reachable || reachable->count(&o))) {
            // Compared from left to right: canvas order, element order, then place in the walk.
            // {1, 0, 3} beats {0, 5, 9}, and {0, 2, 7} beats {0, 2, 4}. Children are walked after
            // their parent, so on a tie the child wins.
            std::tuple<int, int, long> key{sortOrder, e->order, index};
            if (!best || key > bestKey) {
                best = e;
                bestKey = key;
            }
        }
        for (size_t i = 0; i < o.Children().size(); ++i) Visit(*o.Children()[i], sortOrder);
    }
};

// Narrower than TakesPointers: an object with only pointer scripts is no target, so a finger on it
// can still be drawn to a button nearby.
bool IsTarget(const GameObject& o) {
    const Button* b = o.FindPtr<Button>();
    const Slider* s = o.FindPtr<Slider>();
    return (b && b->IsLive()) || (s && s->IsLive());
}

// The nearest button or slider whose thumb-sized area holds p, among the reachable ones.
struct NearSearch {
    Vec2 p;
    float pixelsPerPoint = 1;
    bool touchShown = true;
    const std::set<const GameObject*>* reachable = nullptr;
    int minSortOrder = 0;
    UiElement* best = nullptr;
    float bestDistance = 0;

    void Visit(GameObject& o, int sortOrder) {
        if (!o.ActiveSelf()) return;
        if (Canvas* c = o.FindPtr<Canvas>()) {
            if (!c->IsLive()) return;
            sortOrder = c->sortOrder;
        }
        UiElement* e = o.FindPtr<UiElement>();
        if (e && e->touchOnly && !touchShown) return;
        if (e && e->IsLive() && e->receivesPointer && sortOrder >= minSortOrder && IsTarget(o) &&
            (!reachable || reachable->count(&o))) {
            UiRect r = TouchHitRect(*e, pixelsPerPoint);
            Vec2 off = p - r.Centre();
            float d = off.x * off.x + off.y * off.y;
            // The squared distance to the centre is enough for comparing. On a tie the later one
            // in the walk wins, as in HitSearch.
            if (r.Contains(p) && (!best || d <= bestDistance)) {
                best = e;
                bestDistance = d;
            }
        }
        for (size_t i = 0; i < o.Children().size(); ++i) Visit(*o.Children()[i], sortOrder);
    }
};

}  // namespace

UiRect TouchHitRect(const UiElement& e, float pixelsPerPoint) {
    UiRect r = ScreenRect(e);
    if (!IsTarget(e.Object())) return r;
    // At 2 pixels per point the side is 88 pixels, so a 60 x 120 button is hit across 88 x 120
    // around the same centre. A rectangle that is already larger is never shrunk.
    float side = kTouchTargetPoints * std::max(pixelsPerPoint, 0.01f);
    Vec2 c = r.Centre();
    Vec2 half{std::max(r.Size().x, side) * 0.5f, std::max(r.Size().y, side) * 0.5f};
    return {c - half, c + half};
}

void PointerRouter::Down(int pointerId, Vec2 p) {
    down_[pointerId] = true;
    TrackInput(Kind::Down, pointerId, p);
    world_.QueueUi([this, pointerId, p] { Deliver(Kind::Down, pointerId, p); });
}

void PointerRouter::Move(int pointerId, Vec2 p) {
    TrackInput(Kind::Drag, pointerId, p);
    // Only the mouse hovers, and it does so whether or not a button is down.
    if (pointerId < 0) world_.QueueUi([this, p] { Hover(p); });
    if (!down_.count(pointerId)) return;
    world_.QueueUi([this, pointerId, p] { Deliver(Kind::Drag, pointerId, p); });
}

void PointerRouter::Up(int pointerId, Vec2 p) {
    TrackInput(Kind::Up, pointerId, p);
    // The touch or mouse button has been let go above in any case, but an Up without a Down
    // delivers nothing. Drags queued earlier still arrive, because Deliver looks in held_ and not
    // in down_.
    if (!down_.erase(pointerId)) return;
    world_.QueueUi([this, pointerId, p] { Deliver(Kind::Up, pointerId, p); });
}

void PointerRouter::TrackInput(Kind kind, int pointerId, Vec2 p) {
    InputState& in = world_.input();
    if (pointerId < 0) {
        in.SetMousePosition(p);
        // Ids -1, -2 and -3 become buttons 0, 1 and 2.
        int button = -pointerId - 1;
        if (kind == Kind::Down) in.MouseDown(button);
        if (kind == Kind::Up) in.MouseUp(button);
        return;
    }
    std::vector<Touch> touches = in.Touches();
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == pointerId; });
    if (kind == Kind::Up) {
        if (it != touches.end()) touches.erase(it);
    } else if (it != touches.end()) {
        // A finger that is already listed is moved, even on a second Down, so no id appears twice.
        // A Move for an unlisted finger adds nothing.
        it->position = p;
    } else if (kind == Kind::Down) {
        touches.push_back({pointerId, p});
    }
    in.SetTouches(std::move(touches));
}

UiElement* PointerRouter::HitTest(Vec2 p, bool finger) const {
    HitSearch search{p};
    search.touchShown = TouchControlsShown(world_);
    // With a panel over the others shown, nothing behind it reacts.
    std::set<const GameObject*> reachable;
    // Without a modal panel the search keeps its null set, which means that everything is
    // reachable. An empty set would let nothing be hit.
    if (TopModalPanel(world_)) {
        for (GameObject* o : PointerReachable(world_)) reachable.insert(o);
        search.reachable = &reachable;
    }
    for (GameObject* root : world_.Roots()) search.Visit(*root, 0);
    if (!finger || (search.best && IsTarget(search.best->Object()))) return search.best;
    // Off every target: the nearest one a thumb covers, over what was hit (the look field).
    NearSearch near{p, world_.input().pixelsPerPoint, search.touchShown, search.reachable};
    // Canvases below the one that was hit are left out, so a finger on a covering element can't
    // reach a button behind it. With no hit the limit is 0.
    near.minSortOrder = search.best ? std::get<0>(search.bestKey) : 0;
    for (GameObject* root : world_.Roots()) near.Visit(*root, 0);
    return near.best ? near.best : search.best;
}

void PointerRouter::SlideTo(GameObject& o, Vec2 p) {
    Slider* s = o.FindPtr<Slider>();
    const UiElement* e = o.FindPtr<UiElement>();
    if (!s || !s->IsLive() || !e) return;
    UiRect r = ScreenRect(*e);
    float w = r.Size().x;
    // A rectangle from 100 to 300 with the pointer at 150 gives 0.25, which is 2.5 on a slider
    // from 0 to 10. Beyond the ends it stops at the minimum or maximum, and a rectangle without
    // width gives the minimum.
    float t = w > 0 ? std::clamp((p.x - r.min.x) / w, 0.0f, 1.0f) : 0.0f;
    s->SetValue(s->Min() + (s->Max() - s->Min()) * t);
    focusedSlider_ = Ref<Slider>(s);
}

Slider* PointerRouter::FocusedSlider() const {
    // The reference is kept while the slider is inactive, so it is reported again once it is back.
    Slider* s = focusedSlider_.TryGet();
    return s && s->IsLive() && s->Object().ActiveInScene() ? s : nullptr;
}

Button* PointerRouter::Hovered() const {
    Button* b = hovered_.TryGet();
    return b && b->IsLive() && b->Object().ActiveInScene() ? b : nullptr;
}

void PointerRouter::Hover(Vec2 p) {
    // The climb goes on past an object that takes pointers but has no button, so a slider inside a
    // button marks that button hovered. Deliver stops at the first such object instead.
    Button* now = nullptr;
    if (UiElement* hit = HitTest(p))
        for (GameObject* o = &hit->Object(); o && !now; o = o->ParentPtr())
            if (TakesPointers(*o)) now = o->FindPtr<Button>();
    Button* before = hovered_.TryGet();
    if (before == now) return;
    if (before) before->hovered = false;
    hovered_ = now ? Ref<Button>(now) : Ref<Button>();
    if (now) now->hovered = true;
}

GameObject* PointerRouter::Holder(int pointerId) const {
    auto it = held_.find(pointerId);
    return it == held_.end() ? nullptr : it->second.holder.TryGet();
}

void PointerRouter::Deliver(Kind kind, int pointerId, Vec2 p) {
    PointerEvent e{pointerId, p};
    if (kind == Kind::Down) {
        Held h;
        if (UiElement* hit = HitTest(p, pointerId >= 0)) {
            h.element = Ref<UiElement>(hit);
            for (GameObject* o = &hit->Object(); o; o = o->ParentPtr())
                if (TakesPointers(*o)) {
                    h.holder = Ref<GameObject>(o);
                    break;
                }
        }
        // The virtual button belongs to the element that was hit, not to the holder, so it works
        // even where nothing above takes pointers.
        if (UiElement* hit = h.element.TryGet(); hit && !hit->virtualButton.empty()) {
            h.button = hit->virtualButton;
            HoldVirtual(h.button, true);
        }
        // Stored even when nothing was hit; the later Up then finds the entry and removes it.
        held_[pointerId] = h;
        GameObject* o = h.holder.TryGet();
        if (!o) return;
        // A button that isn't interactable is not marked held, so its scripts get the events but
        // the Up doesn't press it.
        if (Button* b = o->FindPtr<Button>(); b && b->IsLive() && b->Interactable()) b->held = true;
        SlideTo(*o, p);
        Send(*o, kind, e);
        return;
    }
    auto it = held_.find(pointerId);
    if (it == held_.end()) return;
    // Copied, because the Up erases the entry before the holder is used.
    Ref<GameObject> holder = it->second.holder;
    if (kind == Kind::Up) {
        // Let go even when the element went away meanwhile.
        if (!it->second.button.empty()) HoldVirtual(it->second.button, false);
        held_.erase(it);
    }
    GameObject* o = holder.TryGet();
    if (!o || !o->ActiveInScene()) return;
    if (kind == Kind::Drag) SlideTo(*o, p);
    Send(*o, kind, e);
    if (kind != Kind::Up) return;
    Button* b = o->FindPtr<Button>();
    if (!b || !b->held) return;
    b->held = false;
    // A press needs the pointer to come up over what it went down on.
    UiElement* hit = HitTest(p, pointerId >= 0);
    for (GameObject* up = hit ? &hit->Object() : nullptr; up; up = up->ParentPtr())
        if (up == o) {
            b->Press();
            break;
        }
}

void PointerRouter::HoldVirtual(const std::string& name, bool down) {
    VirtualInputStore& store = world_.input().virtuals();
    int& holds = virtualHolds_[name];
    // Counts the pointers on this name: with two fingers it goes 1, 2, then 1 when one lifts, and
    // the button stays down until 0. It never drops below 0.
    holds = std::max(0, holds + (down ? 1 : -1));
    VirtualButton* b = store.FindButton(name);
    // A name that nobody registered gets its button on the first press; a release makes none.
    if (!b) {
        if (!down) return;
        Ref<VirtualButton> made = store.CreateButton(name);
        store.RegisterButton(*made.TryGet());
        b = made.TryGet();
    }
    if (holds > 0)
        b->SetDown();
    else
        b->SetUp();
}

void PointerRouter::Send(GameObject& o, Kind kind, const PointerEvent& e) {
    // Handles are gathered first and resolved again one by one, since a handler may destroy a
    // script or change the component list while the events are being sent.
    std::vector<Handle> scripts;
    for (auto& c : o.Components())
        if (Script* s = c->AsScript(); s && s->moments().pointer) scripts.push_back(s->handle());
    for (Handle h : scripts) {
        auto* s = static_cast<Script*>(detail::Resolve(h));
        if (!s || !s->IsLive()) continue;
        switch (kind) {
            case Kind::Down:
                world_.Invoke(
                    s, [&] { s->OnPointerDown(e); }, "the pointer down handler");
                break;
            case Kind::Drag:
                world_.Invoke(
                    s, [&] { s->OnPointerDrag(e); }, "the pointer drag handler");
                break;
            case Kind::Up:
                world_.Invoke(
                    s, [&] { s->OnPointerUp(e); }, "the pointer up handler");
                break;
        }
    }
}

}  // namespace gloam
