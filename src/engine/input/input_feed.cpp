/*
 * Turns input events into changes of the world's input state, its pointer router and the gamepad's
 * focus in panels. Each event passes through Apply, which shows it to the observer and then
 * switches on its type, handing gamepad events on to ApplyPad. Keys, mouse look and captured mouse
 * buttons are written to the input state at once, while pointers go to the router, which queues
 * their delivery to screen elements.
 */
#include "engine/input/input_feed.h"

#include "engine/core/world.h"

namespace gloam {

// Goes through Apply although no state changes there, because Apply is what calls the observer.
void InputFeed::Focus(bool focused) {
    InputEvent e;
    e.type = InputEvent::Type::Focus;
    e.focused = focused;
    Apply(e);
}

void InputFeed::Apply(const InputEvent& e) {
    // Runs before the switch, so the observer still finds the input state as it was before this
    // event.
    if (observer) observer(e);
    InputState& in = world_.input();
    PointerRouter& router = world_.pointers();
    switch (e.type) {
        case InputEvent::Type::KeyDown:
            // The key becomes an array index in InputState, so Unknown is kept out of it; the
            // observer has seen the event all the same.
            if (e.key != Key::Unknown) in.KeyDown(e.key);
            if (e.key == Key::Escape) in.cursorLocked = false;  // Escape always frees the cursor
            // Tab frees the cursor for the on-screen controls, and takes it back.
            if (e.key == Key::Tab) in.pointerMode = !in.pointerMode;
            break;
        case InputEvent::Type::KeyUp:
            if (e.key != Key::Unknown) in.KeyUp(e.key);
            break;
        case InputEvent::Type::PointerDown:
            // Mouse buttons come with negative ids, so a mouse click leaves the flag alone.
            if (e.pointer >= 0) in.touchSeen = true;  // the on-screen touch controls come back
            router.Down(e.pointer, e.position);
            break;
        case InputEvent::Type::PointerMove:
            if (e.pointer >= 0) in.touchSeen = true;
            router.Move(e.pointer, e.position);
            break;
        case InputEvent::Type::PointerUp:
            router.Up(e.pointer, e.position);
            break;
        case InputEvent::Type::MouseLook:
            in.AddMouseLook(e.position);
            break;
        case InputEvent::Type::MouseButtonDown:
            in.MouseDown(e.pointer);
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
    if (e.type == InputEvent::Type::PadAxis) {
        // PadAxisMoved packs the value into x. It replaces the stored one, and EndFrame does not
        // clear the sticks, so a stick held still keeps its value without further events.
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
    // Axis events have returned above, so what is not a press here is a release. Back needs both
    // to keep its key's held state right; the other buttons act on the press alone.
    bool down = e.type == InputEvent::Type::PadButtonDown;
    switch (PadButton(e.pointer)) {
        case PadButton::South:
            if (down) padFocus_.PressSouth();
            break;
        case PadButton::Back:
            if (down)
                in.KeyDown(Key::Escape);
            else
                in.KeyUp(Key::Escape);
            break;
        case PadButton::Up:
            if (down) padFocus_.Move(0, 1);
            break;
        case PadButton::Down:
            if (down) padFocus_.Move(0, -1);
            break;
        case PadButton::Left:
            if (down) padFocus_.Move(-1, 0);
            break;
        case PadButton::Right:
            if (down) padFocus_.Move(1, 0);
            break;
    }
}

}  // namespace gloam
