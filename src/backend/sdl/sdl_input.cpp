#include "backend/sdl/sdl_input.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/pointers.h"

namespace gloam {

Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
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
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& p) { return p.second == slot; }))
        ++slot;
    fingers_.push_back({id, slot});
    return slot;
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat) return true;
            if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::Unknown) feed_.KeyDown(k);
            return true;
        case SDL_KEYUP:
            if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::Unknown) feed_.KeyUp(k);
            return true;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as touches
            Vec2 at;
            if (captured_) {
                Vec2 d = ToScreen(float(e.motion.xrel), float(e.motion.yrel)) - ToScreen(0, 0);
                at = capturedAt_ = capturedAt_ + d;
            } else {
                at = ToScreen(float(e.motion.x), float(e.motion.y));
            }
            if (buttonsDown_.empty()) feed_.PointerMove(-1, at);
            for (int id : buttonsDown_) feed_.PointerMove(id, at);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            int id = e.button.button == SDL_BUTTON_LEFT     ? -1
                     : e.button.button == SDL_BUTTON_RIGHT  ? -2
                     : e.button.button == SDL_BUTTON_MIDDLE ? -3
                                                            : 0;
            if (id == 0) return true;
            // A captured mouse has no place of its own: a press starts at the
            // screen's centre, on the look field, and drags from there.
            if (captured_ && e.type == SDL_MOUSEBUTTONDOWN && buttonsDown_.empty() && window_) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                capturedAt_ = ToScreen(float(w) * 0.5f, float(h) * 0.5f);
            }
            Vec2 at = captured_ ? capturedAt_ : ToScreen(float(e.button.x), float(e.button.y));
            auto it = std::find(buttonsDown_.begin(), buttonsDown_.end(), id);
            if (e.type == SDL_MOUSEBUTTONDOWN && it == buttonsDown_.end()) {
                buttonsDown_.push_back(id);
                feed_.PointerDown(id, at);
            } else if (e.type == SDL_MOUSEBUTTONUP && it != buttonsDown_.end()) {
                buttonsDown_.erase(it);
                feed_.PointerUp(id, at);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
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

void SdlInput::AfterFrame(bool focused) {
    const InputState& in = world_.input();
    bool want = in.cursorLocked && focused;
    if (want != captured_) {
        // Captured moves start from where the mouse really is, not from its
        // last reported place (none at all when the game starts captured).
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        capturedAt_ = window_ ? ToScreen(float(mx), float(my)) : in.Mouse();
        SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
        captured_ = want;
    }
    SDL_ShowCursor(in.cursorVisible && !captured_ ? SDL_ENABLE : SDL_DISABLE);
}

void SdlInput::ReleaseAll() {
    const InputState& in = world_.input();
    for (int k = 1; k < int(Key::Count); ++k)
        if (in.Held(Key(k))) feed_.KeyUp(Key(k));
    for (int id : buttonsDown_) feed_.PointerUp(id, in.Mouse());
    buttonsDown_.clear();
    for (const Touch& t : std::vector<Touch>(in.Touches())) feed_.PointerUp(t.fingerId, t.position);
    fingers_.clear();
}

}  // namespace gloam
