#pragma once
// The movement stick and its placement panel. The stick's knob follows the
// finger inside a square around one centre shared by every joystick, and
// drives the virtual axes "Horizontal" and "Vertical".

#include <cstdint>
#include <string>

#include "game/state/shared_flags.h"
#include "platform/input.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::game {

class Joystick : public Script, public JoystickShared {
public:
    enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    int32_t MovementRange = 100;  // pixels the knob may move from the centre along each axis
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    void OnEnable() override;
    void OnCreate() override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    void CreateVirtualAxes();
    void UpdateVirtualAxes(Vec3 value);
    // The stick enabled now (the level's HUD), for the floating stick's field.
    static Joystick* Live() { return s_live.TryGet(); }

private:
    friend struct JoystickFields;
    bool m_UseX = false;
    bool m_UseY = false;
    Ref<VirtualAxis> m_HorizontalVirtualAxis;
    Ref<VirtualAxis> m_VerticalVirtualAxis;
    static inline Ref<Joystick> s_live;
};

// The joystick placement panel: arrows move the centre by 10 pixels, reset
// restores the default place, and the place is kept under "Side" and "UpDown".
class ButtonMove : public Script {
public:
    Ref<GameObject> Move;
    Ref<GameObject> MoveInGame;

    void OnCreate() override;
    void OnFrame() override;

    void OnButtonPressUp();
    void OnButtonPressDown();
    void OnButtonPressLeft();
    void OnButtonPressRight();
    void OnButtonPressReset();

private:
    void Nudge(float dx, float dy);
    void Place(Vec3 p);
};

// The stick's ring: it stays on the stick's centre wherever that goes (the
// placement panel, holding E), so the knob, its child, rests on it too. A thumb
// landing anywhere on the ring takes the knob, as if it had landed on the knob.
class StickRing : public Script {
public:
    void OnFrame() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    Joystick* Knob();
};

// The left half of the screen, with the Floating stick setting on: the stick's centre comes to
// where the left thumb lands and goes back to its place when the thumb lifts.
class FloatingStick : public Script {
public:
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    bool held_ = false;
};

}  // namespace gloam::game
