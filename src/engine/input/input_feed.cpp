#include "engine/input/input_feed.h"

#include "engine/core/world.h"

namespace gloam {

void InputFeed::Focus(bool focused) {
    InputEvent e;
    e.type = InputEvent::Type::Focus;
    e.focused = focused;
    Apply(e);
}

void InputFeed::Apply(const InputEvent& e) {
    if (observer) observer(e);
    InputState& in = world_.input();
    PointerRouter& router = world_.pointers();
    switch (e.type) {
        case InputEvent::Type::KeyDown:
            if (e.key != Key::Unknown) in.KeyDown(e.key);
            if (e.key == Key::Escape) in.cursorLocked = false;  // Escape always frees the cursor
            break;
        case InputEvent::Type::KeyUp:
            if (e.key != Key::Unknown) in.KeyUp(e.key);
            break;
        case InputEvent::Type::PointerDown:
            router.Down(e.pointer, e.position);
            break;
        case InputEvent::Type::PointerMove:
            router.Move(e.pointer, e.position);
            break;
        case InputEvent::Type::PointerUp:
            router.Up(e.pointer, e.position);
            break;
        case InputEvent::Type::Focus:
            break;
    }
}

}  // namespace gloam
