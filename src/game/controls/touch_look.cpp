#include "game/controls/touch_look.h"

#include "game/controls/mouse_look.h"
#include "platform/character.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace gloam::game {

// ---- FixedTouchField --------------------------------------------------------

void FixedTouchField::OnPointerDown(const PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchField::OnPointerUp(const PointerEvent&) {
    Pressed = false;
}

void FixedTouchField::OnFrame() {
    if (!Pressed) {
        TouchDist = {0, 0};
        return;
    }
    // The finger is found by its identifier, not by its place in the list:
    // lifting another finger must not hand this field someone else's touch.
    Vec2 q = MousePosition();
    for (const Touch& t : Touches())
        if (t.fingerId == PointerId) {
            q = t.position;
            break;
        }
    TouchDist = q - PointerOld;
    PointerOld = q;
}

// ---- TouchScript ------------------------------------------------------------

void TouchScript::OnFrame() {
    // The controller first, then the field: the first one missing stops it.
    // (In `a = b` C++ evaluates b first, so the steps are spelled out.)
    Ref<CharacterController> controller = Object().Find<CharacterController>();
    MouseLook& look = MouseLookOf(controller.get());
    Vec2 finger = TouchField->TouchDist;
    // The player's settings scale a finger's travel (1 by default); a captured
    // mouse and a gamepad look through the same axis.
    Vec2 scale = TouchLookScale();
    look.LookAxis = Vec2{finger.x * scale.x, finger.y * scale.y} + DesktopLook();
}

// ---- FixedButton ------------------------------------------------------------

void FixedButton::OnPointerDown(const PointerEvent&) {
    Pressed = true;
}

void FixedButton::OnPointerUp(const PointerEvent&) {
    Pressed = false;
}

// ---- registration -----------------------------------------------------------

GLOAM_SCRIPT(FixedTouchField) {
    c.Private("TouchDist", &FixedTouchField::TouchDist);
    c.Private("PointerOld", &FixedTouchField::PointerOld);
    c.Private("PointerId", &FixedTouchField::PointerId);
    c.Private("Pressed", &FixedTouchField::Pressed);
}

GLOAM_SCRIPT(TouchScript) {
    c.Field("TouchField", &TouchScript::TouchField);
}

GLOAM_SCRIPT(FixedButton) {
    c.Private("Pressed", &FixedButton::Pressed);
}

}  // namespace gloam::game
