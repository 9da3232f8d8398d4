/*
 * Translates SDL events into feed calls, offering each one to the gamepad first. Pointers share
 * one set of ids: mouse buttons are -1 to -3 and fingers count up from 0. The held lists pair each
 * release with its press, and captured_ chooses whether the mouse acts as a pointer or only looks
 * and clicks. AfterFrame is where captured_ changes, so events polled between two calls see one
 * mode. ReleaseAll empties the held lists.
 */
#include "backend/sdl/sdl_input.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/pointers.h"
#include "engine/ui/ui_layout.h"

namespace gloam {

// The three ranges need Key to list its letters, digits and function keys in the same unbroken
// order as SDL: SDLK_c is 2 past SDLK_a, so it becomes the key 2 past Key::A.
Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        default:
            return Key::Unknown;
    }
}

// With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200,
// 1100). The sizes start at 1 so that a missing window still gives finite numbers.
Vec2 SdlInput::ToScreen(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    if (window_) {
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
    }
    // Window coordinates are points on high-DPI screens; drawing is in pixels.
    float sx = float(dw) / float(std::max(ww, 1)), sy = float(dh) / float(std::max(wh, 1));
    return {x * sx, float(dh) - y * sy};
}

// SDL gives finger positions as fractions of the window, so they scale by the drawable size alone:
// (0.25, 0.1) on 1600x1200 is (400, 1080). It also refreshes pixelsPerPoint, which is why it is
// not const.
Vec2 SdlInput::FingerToScreen(float nx, float ny) {
    int dw = 1, dh = 1, ww = 1, wh = 1;
    if (window_) {
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        SDL_GetWindowSize(window_, &ww, &wh);
    }
    // Window sizes are points (CSS pixels in a browser): their ratio is the screen's density.
    world_.input().pixelsPerPoint = float(std::max(dh, 1)) / float(std::max(wh, 1));
    return {nx * float(dw), (1.0f - ny) * float(dh)};
}

int SdlInput::FingerSlot(SDL_FingerID id, bool create) {
    for (auto& [f, slot] : fingers_)
        if (f == id) return slot;
    if (!create) return -1;
    // The lowest free number, so the first finger down is always 0.
    int slot = 0;
    // With fingers 0 and 1 down, lifting 0 frees it for the next finger while the other keeps 1.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& p) { return p.second == slot; }))
        ++slot;
    fingers_.push_back({id, slot});
    return slot;
}

bool SdlInput::Handle(const SDL_Event& e) {
    if (gamepad_.Handle(e)) return true;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is swallowed, so a held key feeds one KeyDown.
            if (e.key.repeat) return true;
            if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::Unknown) feed_.KeyDown(k);
            return true;
        case SDL_KEYUP:
            if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::Unknown) feed_.KeyUp(k);
            return true;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as touches
            // Motion is a difference, so the mapped origin is subtracted to cancel the drawable
            // height: at double density (10, 5) becomes (20, -10).
            if (captured_) {
                // The captured mouse looks around, held button or not.
                feed_.MouseLook(ToScreen(float(e.motion.xrel), float(e.motion.yrel)) -
                                ToScreen(0, 0));
                return true;
            }
            Vec2 at = ToScreen(float(e.motion.x), float(e.motion.y));
            // With no button held the mouse hovers as pointer -1; otherwise every held button's
            // pointer follows it.
            if (buttonsDown_.empty()) feed_.PointerMove(-1, at);
            for (int id : buttonsDown_) feed_.PointerMove(id, at);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // 0 marks a button that is not handled. It must stop here, because 0 is also the first
            // finger's pointer id.
            int id = e.button.button == SDL_BUTTON_LEFT     ? -1
                     : e.button.button == SDL_BUTTON_RIGHT  ? -2
                     : e.button.button == SDL_BUTTON_MIDDLE ? -3
                                                            : 0;
            if (id == 0) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A button pressed while captured must be released the same way even if the capture
            // has ended since, so the list is checked as well as captured_.
            auto held = std::find(capturedButtons_.begin(), capturedButtons_.end(), id);
            if (captured_ || (!down && held != capturedButtons_.end())) {
                // A captured mouse has no place on the screen: its buttons reach
                // the scripts' mouse state only, and a left click presses the
                // prompt on screen as F does.
                if (down && held == capturedButtons_.end()) {
                    capturedButtons_.push_back(id);
                    // Pointer ids -1, -2 and -3 become mouse buttons 0, 1 and 2.
                    feed_.MouseButton(-id - 1, true);
                    if (id == -1) feed_.RequestPrompt();
                } else if (!down && held != capturedButtons_.end()) {
                    capturedButtons_.erase(held);
                    feed_.MouseButton(-id - 1, false);
                }
                return true;
            }
            Vec2 at = ToScreen(float(e.button.x), float(e.button.y));
            auto it = std::find(buttonsDown_.begin(), buttonsDown_.end(), id);
            if (down && it == buttonsDown_.end()) {
                buttonsDown_.push_back(id);
                feed_.PointerDown(id, at);
            } else if (!down && it != buttonsDown_.end()) {
                buttonsDown_.erase(it);
                feed_.PointerUp(id, at);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger landing gets a slot. After ReleaseAll, a finger still on the glass
            // finds none, and its motion and lift are ignored.
            int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return true;
            Vec2 at = FingerToScreen(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) {
                feed_.PointerDown(slot, at);
            } else if (e.type == SDL_FINGERMOTION) {
                feed_.PointerMove(slot, at);
            } else {
                feed_.PointerUp(slot, at);
                fingers_.erase(
                    std::remove_if(fingers_.begin(), fingers_.end(),
                                   [&](auto& p) { return p.first == e.tfinger.fingerId; }),
                    fingers_.end());
            }
            return true;
        }
        default:
            return false;
    }
}

bool SdlInput::WantsCapture(bool focused) {
    const InputState& in = world_.input();
    // A panel that wants a click frees the cursor while it is shown, and so do
    // the on-screen controls when the player turned them on for the mouse.
    return in.cursorLocked && focused && !TouchControlsShown(world_) && !TopFocusPanel(world_);
}

void SdlInput::AfterFrame(bool focused) {
    const InputState& in = world_.input();
    bool want = WantsCapture(focused);
    // The mouse mode is switched only when the wish changes, but the cursor's visibility below is
    // set after each frame.
    if (want != captured_) {
        SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
        captured_ = want;
        if (!want && window_) {
            // Freed, the pointer shows where it is; hovering starts from there.
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            if (buttonsDown_.empty()) feed_.PointerMove(-1, ToScreen(float(mx), float(my)));
        }
    }
    SDL_ShowCursor(in.cursorVisible && !captured_ ? SDL_ENABLE : SDL_DISABLE);
}

void SdlInput::ReleaseAll() {
    const InputState& in = world_.input();
    for (int k = 1; k < int(Key::Count); ++k)
        if (in.Held(Key(k))) feed_.KeyUp(Key(k));
    // No event brings a position here, so the pointers are let go at the last known mouse
    // position.
    for (int id : buttonsDown_) feed_.PointerUp(id, in.Mouse());
    buttonsDown_.clear();
    for (int id : capturedButtons_) feed_.MouseButton(-id - 1, false);
    capturedButtons_.clear();
    // Loops over a copy, since PointerUp may change the touch list it came from.
    for (const Touch& t : std::vector<Touch>(in.Touches())) feed_.PointerUp(t.fingerId, t.position);
    fingers_.clear();
    gamepad_.ReleaseAll();
}

}  // namespace gloam
