/*
 * Turns SDL controller events into calls on the input feed and keeps opened controllers until they
 * are unplugged or the object is destroyed. Handle sorts the events: axis values pass through
 * Shaped and then Axis, button changes through Press. Axis and ReleaseAll compare against the
 * world's input state to decide what needs feeding. Stick and button events are not told apart by
 * pad, so all connected pads act as one.
 */
#include "backend/sdl/sdl_gamepad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input_feed.h"

namespace gloam {
namespace {

constexpr float kDeadZone = 0.18f;

// Past the dead zone the rest is stretched to the full range, so the value starts from 0 at the
// edge instead of jumping to 0.18. Raw 16384 is about 0.5 and gives (0.5 - 0.18) / 0.82, about
// 0.39. The clamp catches -32768, which divides to just below -1.
float Shaped(Sint16 raw) {
    float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kDeadZone) return 0.0f;
    return (v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone);
}

}  // namespace

SdlGamepad::~SdlGamepad() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

bool SdlGamepad::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while the removal event carries an instance id, hence
            // the lookup by instance there. A controller that fails to open is not stored.
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_.push_back(p);
                world_.Info(std::string("INPUT: gamepad connected: ") +
                            (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?"));
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which;
            });
            if (it != pads_.end()) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
            }
            // A pad pulled out mid-walk lets go of everything it held.
            ReleaseAll();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            Axis(SDL_GameControllerAxis(e.caxis.axis), Shaped(e.caxis.value));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Press(SDL_GameControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

// Feeds a zero only for axes that are off centre, and Back only while backHeld_ is set.
void SdlGamepad::ReleaseAll() {
    const InputState& in = world_.input();
    if (in.stickMove.x != 0) feed_.PadAxisMoved(PadAxis::MoveX, 0);
    if (in.stickMove.y != 0) feed_.PadAxisMoved(PadAxis::MoveY, 0);
    if (in.stickLook.x != 0) feed_.PadAxisMoved(PadAxis::LookX, 0);
    if (in.stickLook.y != 0) feed_.PadAxisMoved(PadAxis::LookY, 0);
    if (backHeld_) feed_.PadButtonChanged(PadButton::Back, false);
    backHeld_ = false;
}

void SdlGamepad::Axis(SDL_GameControllerAxis axis, float v) {
    const InputState& in = world_.input();
    // SDL's stick y grows downward; ours grows upward. Only changes are fed,
    // so a resting stick's noise makes no events.
    auto feed = [&](PadAxis a, float now, float value) {
        if (now != value) feed_.PadAxisMoved(a, value);
    };
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            feed(PadAxis::MoveX, in.stickMove.x, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // Pushed fully up, SDL's value is -1 and 1 is fed. A centred stick gives -0.0, which
            // compares equal to 0, so it stays quiet.
            feed(PadAxis::MoveY, in.stickMove.y, -v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            feed(PadAxis::LookX, in.stickLook.x, v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            feed(PadAxis::LookY, in.stickLook.y, -v);
            break;
        default:
            break;
    }
}

Button* SdlGamepad::Focused() const {
    return world_.pointers().focus().FocusedButton();
}

void SdlGamepad::Press(SDL_GameControllerButton button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            feed_.PadButtonChanged(PadButton::South, down);
            return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            backHeld_ = down;
            feed_.PadButtonChanged(PadButton::Back, down);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            feed_.PadButtonChanged(PadButton::Up, down);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            feed_.PadButtonChanged(PadButton::Down, down);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            feed_.PadButtonChanged(PadButton::Left, down);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            feed_.PadButtonChanged(PadButton::Right, down);
            return;
        // Unmapped buttons feed nothing, though Handle still reports them as taken.
        default:
            return;
    }
}

}  // namespace gloam
