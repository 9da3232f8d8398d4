#pragma once
// Routes pointers (fingers and the mouse) to on-screen elements.
//
// Devices call Down, Move and Up between frames with the pointer's id (0 and
// up for fingers, a small number per finger while it is down; -1 for the
// primary mouse button, -2 secondary, -3 middle) and its screen position in
// pixels, y upward. The router keeps the input state in step at once (a
// finger's touch is listed from Down to Up; a mouse pointer sets the mouse
// position and its button), and delivers the events in the pointer and
// button phase of the next frame, in the order they came:
// - Down hits the top-most element under the pointer (canvases by sortOrder,
//   then elements by order, later ones first on a tie) that takes pointers.
//   The pointer then stays with the nearest object at or above that element
//   that carries a button or a script with pointer handlers.
// - Move of a pointer that is down is a drag, sent to that object.
// - Up goes to that object too; a button that the pointer went down on is
//   pressed when it comes up over the same element.
// - A slider that a pointer goes down on or drags takes the value under the
//   pointer across its rectangle (a click on the track jumps there); its
//   value-changed bindings run once per change.
// - An element naming a virtual button holds it from Down to Up (the last
//   pointer up lets go).
// A device with a mouse also calls Move with no button down (-1) so that
// the mouse position follows it; it only marks the button under it hovered.
// With a modal panel shown only that panel and what is drawn over it are
// hit; touch-only controls are not hit while they are hidden.

#include <map>
#include <string>

#include "engine/ui/panel_focus.h"
#include "engine/ui/ui_layout.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace gloam {

class Button;
class GameObject;
class Slider;
class UiElement;
class World;
struct PointerEvent;

// The smallest side of what a thumb can hit, in points (CSS pixels in a browser).
inline constexpr float kTouchTargetPoints = 44.0f;
// Where a finger hits an element: its rectangle, grown to kTouchTargetPoints on each side
// for a button or slider.
UiRect TouchHitRect(const UiElement& e, float pixelsPerPoint);

class PointerRouter {
public:
    explicit PointerRouter(World& w) : world_(w) {}

    void Down(int pointerId, Vec2 screenPos);
    void Move(int pointerId, Vec2 screenPos);
    void Up(int pointerId, Vec2 screenPos);

    // The top-most live element that takes pointers at `p`, or null. A finger also hits a
    // button or slider smaller than a thumb (kTouchTargetPoints) from that far away, when
    // nothing that takes it is right under it: the nearest such target.
    UiElement* HitTest(Vec2 p, bool finger = false) const;
    // The object a pointer that is down stays with, or null.
    GameObject* Holder(int pointerId) const;
    bool IsDown(int pointerId) const { return down_.count(pointerId) != 0; }
    // The slider a pointer moved last, and the button the mouse is over.
    Slider* FocusedSlider() const;
    Button* Hovered() const;
    // The keyboard's and gamepad's focus in the panels.
    PanelFocus& focus() { return focus_; }

private:
    enum class Kind { Down, Drag, Up };
    struct Held {
        Ref<GameObject> holder;  // where the events go
        Ref<UiElement> element;  // what it went down on
        std::string button;      // the virtual button it holds, if any
    };
    void HoldVirtual(const std::string& name, bool down);
    void Deliver(Kind kind, int pointerId, Vec2 p);
    void Send(GameObject& o, Kind kind, const PointerEvent& e);
    void TrackInput(Kind kind, int pointerId, Vec2 p);
    void SlideTo(GameObject& o, Vec2 p);
    void Hover(Vec2 p);

    World& world_;
    std::map<int, Held> held_;                 // delivered state, by pointer
    std::map<int, bool> down_;                 // as the device reported it
    std::map<std::string, int> virtualHolds_;  // pointers holding each virtual button
    Ref<Button> hovered_;
    Ref<Slider> focusedSlider_;
    PanelFocus focus_{world_};
};

}  // namespace gloam
