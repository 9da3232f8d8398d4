#pragma once
// Keys, mouse, touches and the cursor, as read in the current frame.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace gloam {

// clang-format off
enum class Key {
    Unknown, Escape, Enter, Space, Tab, Backspace,
    Up, Down, Left, Right,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftCtrl, RightCtrl,
    Back,  // the phone's back button and a gamepad's back button; Escape is the keyboard's
    Count
};
// clang-format on

bool KeyPressed(Key k);   // went down in this frame
bool KeyHeld(Key k);      // is down
bool KeyReleased(Key k);  // went up in this frame

// Mouse buttons: 0 primary, 1 secondary, 2 middle.
bool MouseButtonHeld(int button);
bool MouseButtonPressed(int button);
bool MouseButtonReleased(int button);
Vec2 MousePosition();  // screen pixels, y upward

// A jolt felt in the hands (a phone's vibration), where the device and the player's
// Vibration setting allow it: strength 0 to 1, for `seconds`.
void Rumble(float strength, float seconds);

struct Touch {
    int fingerId = 0;
    Vec2 position{};
};
// The touches down in this frame, in the order the device reports them.
const std::vector<Touch>& Touches();
int TouchCount();

// Looking that does not come from a finger on the touch field, in touch-field
// pixels for this frame: the captured mouse's motion and a gamepad's right
// stick, with the player's look settings applied. (0, 0) with neither.
Vec2 DesktopLook();
// The player's factors for a finger's look travel in screen pixels (x, y): the same
// angle for the same travel in points on any screen, y negative when inverted.
Vec2 TouchLookScale();

// The kind of input the player used last: on-screen words name its keys or
// buttons, and the on-screen touch controls show only for touch.
enum class InputMode { Keyboard, Touch, Gamepad };
InputMode CurrentInput();

void SetCursorLocked(bool locked);
void SetCursorVisible(bool visible);
bool CursorLocked();
bool CursorVisible();

// A named value that an on-screen control drives (the joystick's axes).
class VirtualAxis : public Entity {
public:
    static constexpr const char* kTypeName = "virtual_axis";
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    float Value() const { return value_; }
    void SetValue(float v) { value_ = v; }

private:
    std::string name_;
    float value_ = 0;
};

// A named button that an on-screen control holds down.
class VirtualButton : public Entity {
public:
    static constexpr const char* kTypeName = "virtual_button";
    explicit VirtualButton(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetDown();
    void SetUp();
    bool Held() const { return held_; }
    bool Pressed() const { return pressed_; }  // went down in this frame

private:
    friend class VirtualInputStore;
    std::string name_;
    bool held_ = false;
    bool pressed_ = false;
};

// The virtual input layer. Controls create axes and buttons, register them
// under their names and remove them when they go away; the character
// controller reads them by name. On a desktop the keyboard drives the same
// names: W A S D and the arrows "Horizontal" and "Vertical", Space "Jump".
namespace VirtualInput {

// A new axis, not yet registered; it lives until removed.
Ref<VirtualAxis> CreateAxis(std::string name);
// Makes it the axis read under its name, replacing any earlier one.
void RegisterAxis(const Ref<VirtualAxis>& axis);
// Ends the axis; its name is unregistered only if it is still the one read
// under it, so removing a replaced axis leaves its successor alone.
void RemoveAxis(const Ref<VirtualAxis>& axis);
bool AxisExists(std::string_view name);

Ref<VirtualButton> CreateButton(std::string name);
void RegisterButton(const Ref<VirtualButton>& button);
void RemoveButton(const Ref<VirtualButton>& button);
bool ButtonExists(std::string_view name);

// The registered axis plus the keyboard, clamped to [-1, 1]; 0 when neither.
float AxisValue(std::string_view name);
// The registered button or its key is down.
bool ButtonHeld(std::string_view name);
// The registered button or its key went down in this frame.
bool ButtonPressed(std::string_view name);

}  // namespace VirtualInput

}  // namespace gloam
