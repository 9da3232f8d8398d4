#include "backend/sdl/sdl_input.h"

#include <algorithm>

#include "engine/world.h"

namespace gloam {

Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        default: return Key::Unknown;
    }
}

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

Vec2 SdlInput::FingerToScreen(float nx, float ny) const {
    int dw = 1, dh = 1;
    if (window_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return {nx * float(dw), (1.0f - ny) * float(dh)};
}

int SdlInput::FingerSlot(SDL_FingerID id, bool create) {
    for (auto& [f, slot] : fingers_)
        if (f == id) return slot;
    if (!create) return -1;
    // The lowest free number, so the first finger down is always 0.
    int slot = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& p) { return p.second == slot; })) ++slot;
    fingers_.push_back({id, slot});
    return slot;
}

bool SdlInput::Handle(const SDL_Event& e) {
    InputState& in = world_.input();
    auto send = [&](PointerPhase p, int id, Vec2 at) {
        if (pointers) pointers(p, id, at);
    };
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat) return true;
            if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::Unknown) in.KeyDown(k);
            if (e.key.keysym.sym == SDLK_ESCAPE) in.cursorLocked = false;  // Escape always frees the cursor
            return true;
        case SDL_KEYUP:
            if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::Unknown) in.KeyUp(k);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as touches
            if (!captured_) {
                in.SetMousePosition(ToScreen(float(e.motion.x), float(e.motion.y)));
                send(PointerPhase::Move, -1, in.Mouse());
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b < 0) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (!captured_) in.SetMousePosition(ToScreen(float(e.button.x), float(e.button.y)));
            down ? in.MouseDown(b) : in.MouseUp(b);
            if (b == 0) send(down ? PointerPhase::Down : PointerPhase::Up, -1, in.Mouse());
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN, up = e.type == SDL_FINGERUP;
            int slot = FingerSlot(e.tfinger.fingerId, down);
            if (slot < 0) return true;
            Vec2 at = FingerToScreen(e.tfinger.x, e.tfinger.y);
            auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.fingerId == slot; });
            if (up) {
                if (it != touches_.end()) touches_.erase(it);
                fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                              [&](auto& p) { return p.first == e.tfinger.fingerId; }),
                               fingers_.end());
            } else if (it == touches_.end()) {
                touches_.push_back({slot, at});
            } else {
                it->position = at;
            }
            send(down ? PointerPhase::Down : up ? PointerPhase::Up : PointerPhase::Move, slot, at);
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::BeforeFrame() { world_.input().SetTouches(touches_); }

void SdlInput::AfterFrame(bool focused) {
    const InputState& in = world_.input();
    bool want = in.cursorLocked && focused;
    if (want != captured_) {
        SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
        captured_ = want;
    }
    SDL_ShowCursor(in.cursorVisible && !captured_ ? SDL_ENABLE : SDL_DISABLE);
}

void SdlInput::ReleaseAll() {
    InputState& in = world_.input();
    for (int k = 1; k < int(Key::Count); ++k)
        if (in.Held(Key(k))) in.KeyUp(Key(k));
    for (int b = 0; b < 3; ++b)
        if (in.MouseHeld(b)) {
            in.MouseUp(b);
            if (b == 0 && pointers) pointers(PointerPhase::Up, -1, in.Mouse());
        }
    for (const Touch& t : touches_)
        if (pointers) pointers(PointerPhase::Up, t.fingerId, t.position);
    touches_.clear();
    fingers_.clear();
}

}  // namespace gloam
