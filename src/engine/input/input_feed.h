#pragma once
// The one way input enters the game: devices (SDL), the walkthrough bot and
// replays all feed these calls, so a recording made at this seam holds
// everything the game received. Positions are screen pixels, y upward;
// pointer ids as the pointer router takes them (fingers 0 and up, the mouse
// buttons -1, -2, -3).

#include <functional>

#include "platform/input.h"

namespace gloam {

class World;

// A gamepad as the game uses it: its sticks' axes, -1 to 1, y up, and its buttons.
enum class PadAxis { MoveX, MoveY, LookX, LookY };
enum class PadButton { South, Back, Up, Down, Left, Right };

struct InputEvent {
    // MouseLook: the captured mouse moved by `position`; MouseButton*: a
    // captured mouse's button (`pointer`: 0 left, 1 right, 2 middle) with no
    // place on screen; Prompt: press the prompt on screen (a captured click);
    // PadAxis: a gamepad axis (`pointer`) at `position.x`; PadButton*: a
    // gamepad button (`pointer`).
    enum class Type {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        Focus,
        MouseLook,
        MouseButtonDown,
        MouseButtonUp,
        Prompt,
        PadAxis,
        PadButtonDown,
        PadButtonUp
    };
    Type type = Type::KeyDown;
    Key key = Key::Unknown;  // keys
    int pointer = 0;         // pointers, mouse buttons
    Vec2 position{};         // pointers, mouse look
    bool focused = true;     // focus: the game is in front again (true) or went away
};

class InputFeed {
public:
    explicit InputFeed(World& world) : world_(world) {}

    void KeyDown(Key k) { Apply({InputEvent::Type::KeyDown, k}); }
    void KeyUp(Key k) { Apply({InputEvent::Type::KeyUp, k}); }
    void PointerDown(int id, Vec2 p) {
        Apply({InputEvent::Type::PointerDown, Key::Unknown, id, p});
    }
    void PointerMove(int id, Vec2 p) {
        Apply({InputEvent::Type::PointerMove, Key::Unknown, id, p});
    }
    void PointerUp(int id, Vec2 p) { Apply({InputEvent::Type::PointerUp, Key::Unknown, id, p}); }
    void MouseLook(Vec2 d) { Apply({InputEvent::Type::MouseLook, Key::Unknown, 0, d}); }
    void MouseButton(int button, bool down) {
        Apply({down ? InputEvent::Type::MouseButtonDown : InputEvent::Type::MouseButtonUp,
               Key::Unknown, button});
    }
    void RequestPrompt() { Apply({InputEvent::Type::Prompt}); }
    void PadAxisMoved(PadAxis axis, float value) {
        Apply({InputEvent::Type::PadAxis, Key::Unknown, int(axis), {value, 0}});
    }
    void PadButtonChanged(PadButton button, bool down) {
        Apply({down ? InputEvent::Type::PadButtonDown : InputEvent::Type::PadButtonUp, Key::Unknown,
               int(button)});
    }
    // Focus changes change nothing in the world themselves (the device lets
    // go of what is held, through this feed); they are noted for recordings.
    void Focus(bool focused);

    // Hands one event to the input state and the pointer router.
    void Apply(const InputEvent& e);

    // Sees every event before it is applied (recording).
    std::function<void(const InputEvent&)> observer;

private:
    void ApplyPad(const InputEvent& e);

    World& world_;
};

}  // namespace gloam
