/*
 * Turns each InputEvent into changes of the world's input state, its pointer router or its panel
 * focus. Apply shows the event to the observer, then switches on its type and passes gamepad
 * events on to ApplyPad. Finger and mouse pointer events go to the router, which updates the
 * touches and mouse buttons in the input state itself. On the way the input mode is set from the
 * device that the event came from.
 */
#include "engine/input/input_feed.h"

#include <cmath>

#include "engine/core/world.h"

namespace gloam {

void InputFeed::Focus(bool focused) {
    InputEvent e;
    e.type = InputEvent::Type::Focus;
    e.focused = focused;
    Apply(e);
}

void InputFeed::Apply(const InputEvent& e) {
    // Runs before anything changes, so the observer also sees events that do nothing further here,
    // such as Focus or a key that the panel focus takes.
    if (observer) observer(e);
    InputState& in = world_.input();
    PointerRouter& router = world_.pointers();
    switch (e.type) {
        case InputEvent::Type::KeyDown:
            // Back leaves the mode as it was: pressed during touch play, it stays Touch.
            if (e.key != Key::Back) in.mode = InputMode::Keyboard;
            // Keys given to a panel move its focus and nothing else.
            if (router.focus().TakeKey(e.key)) break;
            if (e.key != Key::Unknown) in.KeyDown(e.key);
            break;
        case InputEvent::Type::KeyUp:
            // A key that the panel focus took was never marked held, so its KeyUp arrives here but
            // InputState::KeyUp makes no release edge of it.
            if (e.key != Key::Unknown) in.KeyUp(e.key);
            break;
        case InputEvent::Type::PointerDown:
            // Keyboard mode stands for the mouse too, so its negative ids select it.
            in.mode = e.pointer >= 0 ? InputMode::Touch : InputMode::Keyboard;
            router.Down(e.pointer, e.position);
            break;
        case InputEvent::Type::PointerMove:
            if (e.pointer >= 0) in.mode = InputMode::Touch;
            router.Move(e.pointer, e.position);
            break;
        case InputEvent::Type::PointerUp:
            router.Up(e.pointer, e.position);
            break;
        case InputEvent::Type::MouseLook:
            in.AddMouseLook(e.position);
            in.mode = InputMode::Keyboard;
            break;
        case InputEvent::Type::MouseButtonDown:
            in.MouseDown(e.pointer);
            in.mode = InputMode::Keyboard;
            break;
        case InputEvent::Type::MouseButtonUp:
            in.MouseUp(e.pointer);
            break;
        case InputEvent::Type::Prompt:
            in.RequestPrompt();
            break;
        case InputEvent::Type::Focus:
            break;
        case InputEvent::Type::PadAxis:
        case InputEvent::Type::PadButtonDown:
        case InputEvent::Type::PadButtonUp:
            ApplyPad(e);
            break;
    }
}

void InputFeed::ApplyPad(const InputEvent& e) {
    InputState& in = world_.input();
    // A stick pushed well off centre, or any button, makes the gamepad the input in use.
    if (e.type != InputEvent::Type::PadAxis || std::abs(e.position.x) > 0.5f)
        in.mode = InputMode::Gamepad;
    // The value is stored whatever its size: an axis at 0.3 leaves the mode alone but still sets
    // the stick. It stays until the next event for that axis, as EndFrame doesn't clear the
    // sticks.
    if (e.type == InputEvent::Type::PadAxis) {
        float v = e.position.x;
        switch (PadAxis(e.pointer)) {
            case PadAxis::MoveX:
                in.stickMove.x = v;
                break;
            case PadAxis::MoveY:
                in.stickMove.y = v;
                break;
            case PadAxis::LookX:
                in.stickLook.x = v;
                break;
            case PadAxis::LookY:
                in.stickLook.y = v;
                break;
        }
        return;
    }
    bool down = e.type == InputEvent::Type::PadButtonDown;
    switch (PadButton(e.pointer)) {
        case PadButton::South:
            if (down) world_.pointers().focus().PressSouth();
            break;
        case PadButton::Back:
            // Back goes into the key state with both edges, so scripts read it like the keyboard's
            // Back.
            if (down)
                in.KeyDown(Key::Back);
            else
                in.KeyUp(Key::Back);
            break;
        case PadButton::Up:
            // Directions go to the panel focus alone. One that it doesn't take is dropped, where a
            // keyboard arrow would go on to the key state.
            if (down) world_.pointers().focus().TakeKey(Key::Up);
            break;
        case PadButton::Down:
            if (down) world_.pointers().focus().TakeKey(Key::Down);
            break;
        case PadButton::Left:
            if (down) world_.pointers().focus().TakeKey(Key::Left);
            break;
        case PadButton::Right:
            if (down) world_.pointers().focus().TakeKey(Key::Right);
            break;
    }
}

}  // namespace gloam
