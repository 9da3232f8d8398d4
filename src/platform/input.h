#pragma once
// Keys, mouse, touches and the cursor, as read in the current frame.

#include <vector>

#include "platform/math.h"

namespace gloam {

enum class Key {
    Unknown, Escape, Enter, Space, Tab, Backspace,
    Up, Down, Left, Right,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftCtrl, RightCtrl, Count
};

bool KeyPressed(Key k);   // went down in this frame (Escape is the phone's back button)
bool KeyHeld(Key k);      // is down
bool KeyReleased(Key k);  // went up in this frame

// Mouse buttons: 0 primary, 1 secondary, 2 middle.
bool MouseButtonHeld(int button);
bool MouseButtonPressed(int button);
bool MouseButtonReleased(int button);
Vec2 MousePosition();  // screen pixels, y upward

struct Touch {
    int fingerId = 0;
    Vec2 position{};
};
// The touches down in this frame, in the order the device reports them.
const std::vector<Touch>& Touches();
int TouchCount();

void SetCursorLocked(bool locked);
void SetCursorVisible(bool visible);
bool CursorLocked();
bool CursorVisible();

}  // namespace gloam
