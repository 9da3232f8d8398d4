#pragma once
// Keys, mouse and touches for the current frame. Devices (SDL, tests) feed
// it between frames; the edges (pressed, released) last one frame.

#include <array>
#include <vector>

#include "engine/input/virtual_input.h"
#include "platform/input.h"

namespace gloam {

class InputState {
public:
    void KeyDown(Key k);
    void KeyUp(Key k);
    void MouseDown(int button);
    void MouseUp(int button);
    void SetMousePosition(Vec2 p) { mouse_ = p; }
    void SetTouches(std::vector<Touch> t) { touches_ = std::move(t); }
    // Clears the one-frame edges; called at the end of every frame.
    void EndFrame();

    bool Pressed(Key k) const { return pressed_[size_t(k)]; }
    bool Held(Key k) const { return held_[size_t(k)]; }
    bool Released(Key k) const { return released_[size_t(k)]; }
    bool MouseHeld(int b) const { return Valid(b) && mouseHeld_[size_t(b)]; }
    bool MousePressed(int b) const { return Valid(b) && mousePressed_[size_t(b)]; }
    bool MouseReleased(int b) const { return Valid(b) && mouseReleased_[size_t(b)]; }
    Vec2 Mouse() const { return mouse_; }
    const std::vector<Touch>& Touches() const { return touches_; }

    bool cursorLocked = false;
    bool cursorVisible = true;

    // Named virtual axes and buttons, with the keyboard's share.
    VirtualInputStore& virtuals() { return virtuals_; }
    const VirtualInputStore& virtuals() const { return virtuals_; }

private:
    static bool Valid(int b) { return b >= 0 && b < 3; }
    static constexpr size_t kKeys = size_t(Key::Count);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    std::array<bool, 3> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
    Vec2 mouse_{};
    std::vector<Touch> touches_;
    VirtualInputStore virtuals_;
};

}  // namespace gloam
