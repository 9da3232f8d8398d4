/*
 * Turns pointer drags into values for virtual axes and lets the player move the stick's centre.
 * Drags on the ring or the floating field are passed to the Joystick, which limits the knob's
 * offset from m_StartPos and sets each axis to that offset divided by MovementRange. The centre is
 * shared state: the placement panel and the floating field write it, the ring follows it each
 * frame, and the stored preferences hold the place it returns to. A stick creates its axes on
 * enable, before a drag can set them.
 */
#include "game/controls/joystick.h"

#include <algorithm>

#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/registry.h"

namespace gloam::game {
namespace {

Vec3 StoredCentre() {
    return {prefs::kSide.Get(), prefs::kUpDown.Get(), 0};
}

// The knob's offset along one axis: whole pixels toward zero, at most `range`.
float KnobOffset(float delta, int32_t range) {
    // Clamping first keeps the conversion defined for any pointer position;
    // the bounds are whole numbers, so the result is the same.
    float limited = Clamp(delta, -float(range), float(range));
    // The cast drops the fraction: with a range of 100, a delta of 37.8 gives 37, -37.8 gives -37
    // and 250 gives 100.
    return float(int32_t(limited));
}

}  // namespace

// ---- Joystick ---------------------------------------------------------------

void Joystick::OnEnable() {
    CreateVirtualAxes();
    s_live = Ref<Joystick>(this);
}

void Joystick::OnCreate() {
    m_StartPos = StoredCentre();
}

void Joystick::CreateVirtualAxes() {
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    if (m_UseX) {
        m_HorizontalVirtualAxis = VirtualInput::CreateAxis(horizontalAxisName);
        VirtualInput::RegisterAxis(m_HorizontalVirtualAxis);
    }
    if (m_UseY) {
        m_VerticalVirtualAxis = VirtualInput::CreateAxis(verticalAxisName);
        VirtualInput::RegisterAxis(m_VerticalVirtualAxis);
    }
}

void Joystick::OnPointerDrag(const PointerEvent& e) {
    Vec3 offset{};
    // An axis not in use keeps an offset of 0, so the knob cannot leave the centre along it.
    if (m_UseX) offset.x = KnobOffset(e.position.x - m_StartPos.x, MovementRange);
    if (m_UseY) offset.y = KnobOffset(e.position.y - m_StartPos.y, MovementRange);
    Vec3 knob = m_StartPos + offset;
    Object().SetPosition(knob);
    UpdateVirtualAxes(knob);
}

void Joystick::OnPointerUp(const PointerEvent&) {
    Object().SetPosition(m_StartPos);
    // Passing the centre itself makes the difference zero, which brings the axes in use back to
    // rest.
    UpdateVirtualAxes(m_StartPos);
}

void Joystick::UpdateVirtualAxes(Vec3 value) {
    float range = float(MovementRange);
    // With a range of 100, a knob 50 pixels right of the centre gives 0.5, and a full drag gives 1
    // or -1.
    if (m_UseX) m_HorizontalVirtualAxis->SetValue((value.x - m_StartPos.x) / range);
    if (m_UseY) m_VerticalVirtualAxis->SetValue((value.y - m_StartPos.y) / range);
}

void Joystick::OnDisable() {
    // Cleared only while it still refers to this stick, so disabling one leaves another that was
    // enabled later in place.
    if (s_live.TryGet() == this) s_live = {};
    if (m_UseX) VirtualInput::RemoveAxis(m_HorizontalVirtualAxis);
    if (m_UseY) VirtualInput::RemoveAxis(m_VerticalVirtualAxis);
}

// ---- ButtonMove -------------------------------------------------------------

void ButtonMove::Place(Vec3 p) {
    Move->SetPosition(p);
    MoveInGame->SetPosition(p);
}

void ButtonMove::OnCreate() {
    Place(StoredCentre());
}

void ButtonMove::Nudge(float dx, float dy) {
    // Each step starts from the stored place, not from where the objects stand.
    Vec3 p = StoredCentre() + Vec3{dx, dy, 0};
    Place(p);
    // Moving the shared centre too lets the ring and the next drag use the new place at once.
    Joystick::m_StartPos = p;
    // Only the axis that moved is stored; a step up leaves the side value untouched.
    if (dx != 0) prefs::kSide.Set(p.x);
    if (dy != 0) prefs::kUpDown.Set(p.y);
}

void ButtonMove::OnButtonPressUp() {
    Nudge(0, 10);
}
void ButtonMove::OnButtonPressDown() {
    Nudge(0, -10);
}
void ButtonMove::OnButtonPressLeft() {
    Nudge(-10, 0);
}
void ButtonMove::OnButtonPressRight() {
    Nudge(10, 0);
}

void ButtonMove::OnButtonPressReset() {
    prefs::kUpDown.Set(prefs::kUpDown.defaultValue);
    prefs::kSide.Set(prefs::kSide.defaultValue);
    // The defaults are stored first because StoredCentre reads the preferences back.
    Joystick::m_StartPos = StoredCentre();
    Place(StoredCentre());
}

void ButtonMove::OnFrame() {
    // Holding E brings the stick back to its default place for this run only.
    if (KeyHeld(Key::E))
        Joystick::m_StartPos = {prefs::kSide.defaultValue, prefs::kUpDown.defaultValue, 0};
}

// ---- registration -----------------------------------------------------------

struct JoystickFields {
    // Joystick names this struct a friend, which is what lets its private members be registered
    // here.
    static void Describe(ClassBuilder<Joystick>& c) {
        c.Field("MovementRange", &Joystick::MovementRange);
        c.Enum("axesToUse", &Joystick::axesToUse, "AxisOption",
               {{"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2}});
        c.Field("horizontalAxisName", &Joystick::horizontalAxisName);
        c.Field("verticalAxisName", &Joystick::verticalAxisName);
        c.Private("m_UseX", &Joystick::m_UseX);
        c.Private("m_UseY", &Joystick::m_UseY);
        c.Private("m_HorizontalVirtualAxis", &Joystick::m_HorizontalVirtualAxis);
        c.Private("m_VerticalVirtualAxis", &Joystick::m_VerticalVirtualAxis);
        c.Handler("CreateVirtualAxes", &Joystick::CreateVirtualAxes);
        c.Shared("m_StartPos", &Joystick::m_StartPos);
    }
};

void StickRing::OnFrame() {
    Vec3 centre = JoystickShared::m_StartPos;
    // Compares by distance so that a ring already on the centre is not moved again every frame.
    if (Distance(Object().Position(), centre) > 1e-4f) Object().SetPosition(centre);
}

Joystick* StickRing::Knob() {
    for (GameObject* c : Object().Children())
        if (Joystick* j = c->FindPtr<Joystick>()) return j;
    return nullptr;
}

// The knob jumps under the thumb at once, then follows it.
void StickRing::OnPointerDown(const PointerEvent& e) {
    if (Joystick* j = Knob()) j->OnPointerDrag(e);
}
void StickRing::OnPointerDrag(const PointerEvent& e) {
    if (Joystick* j = Knob()) j->OnPointerDrag(e);
}
void StickRing::OnPointerUp(const PointerEvent& e) {
    if (Joystick* j = Knob()) j->OnPointerUp(e);
}

// ---- FloatingStick ----------------------------------------------------------

void FloatingStick::OnPointerDown(const PointerEvent& e) {
    Joystick* j = Joystick::Live();
    // The setting is a number used as a switch: 0.5 and above is on.
    if (!j || Prefs::GetFloat("SettingFloatingStick", 0) < 0.5f) return;
    held_ = true;
    // The centre moves before the drag is passed on, so the first offset is zero and the knob
    // starts under the thumb without a jolt on the axes.
    JoystickShared::m_StartPos = {e.position.x, e.position.y, 0};
    j->OnPointerDrag(e);
}

void FloatingStick::OnPointerDrag(const PointerEvent& e) {
    if (Joystick* j = Joystick::Live(); j && held_) j->OnPointerDrag(e);
}

void FloatingStick::OnPointerUp(const PointerEvent& e) {
    if (!held_) return;
    held_ = false;
    // The stored centre must return before the stick hears of the release: its OnPointerUp puts
    // the knob on m_StartPos, which would otherwise still be where the thumb landed.
    JoystickShared::m_StartPos = StoredCentre();
    if (Joystick* j = Joystick::Live()) j->OnPointerUp(e);
}

GLOAM_SCRIPT(FloatingStick) {}

GLOAM_SCRIPT(StickRing) {}

GLOAM_SCRIPT(Joystick) {
    JoystickFields::Describe(c);
}

GLOAM_SCRIPT(ButtonMove) {
    c.Field("Move", &ButtonMove::Move);
    c.Field("MoveInGame", &ButtonMove::MoveInGame);
    c.Handler("OnButtonPressUp", &ButtonMove::OnButtonPressUp);
    c.Handler("OnButtonPressDown", &ButtonMove::OnButtonPressDown);
    c.Handler("OnButtonPressLeft", &ButtonMove::OnButtonPressLeft);
    c.Handler("OnButtonPressRight", &ButtonMove::OnButtonPressRight);
    c.Handler("OnButtonPressReset", &ButtonMove::OnButtonPressReset);
}

}  // namespace gloam::game
