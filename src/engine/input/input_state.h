#pragma once
// Keys, mouse and touches for the current frame. Devices (SDL, tests) feed
// it between frames; the edges (pressed, released) last one frame.

#include <array>
#include <vector>

#include "engine/input/virtual_input.h"
#include "platform/input.h"

namespace gloam {

// Touch-field pixels per pixel of captured mouse motion: with the level's 2
// degrees per pixel, a mouse turns 0.15 degrees per pixel by default.
constexpr float kMouseLookBase = 0.075f;
// Touch-field pixels per second with the right stick held all the way.
constexpr float kStickLookSpeed = 60.0f;
// Touch-field pixels per point (a CSS pixel in a browser) of finger travel: with the level's
// 2 degrees per pixel, a drag across half a phone's height (195 points) turns a quarter turn.
constexpr float kTouchLookPerPoint = 45.0f / 195.0f;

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
    // Takes a key's press edge away from the scripts (the engine used it).
    void ConsumePressed(Key k) { pressed_[size_t(k)] = false; }

    // Motion of the captured mouse since the last frame, screen pixels y up.
    void AddMouseLook(Vec2 d) { mouseLook_ = mouseLook_ + d; }
    Vec2 MouseLook() const { return mouseLook_; }
    // A gamepad's sticks, -1 to 1 each way, y up: the left one walks
    // (added to "Horizontal" and "Vertical"), the right one looks.
    Vec2 stickMove{};
    Vec2 stickLook{};
    // A device asked for the prompt on screen to be pressed in this frame
    // (a click with the cursor captured, a gamepad's south button).
    void RequestPrompt() { promptRequested_ = true; }
    bool PromptRequested() const { return promptRequested_; }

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
    // The input the player used last: fingers, the keyboard and mouse, or a gamepad.
    InputMode mode = InputMode::Keyboard;
    // The player turned the on-screen controls on for the mouse: the cursor stays free.
    bool pointerMode = false;
    // Screen pixels per point (a browser's device pixel ratio): fingers are measured in
    // screen pixels, a player's thumb travels in points.
    float pixelsPerPoint = 1.0f;
    // The screen's edges kept clear of a phone's notch and rounded corners, screen pixels.
    struct Insets {
        float left = 0, right = 0, top = 0, bottom = 0;
    } safeArea;
    // A jolt asked for in this frame (the strongest), for the backend to play where it can.
    struct RumbleRequest {
        float strength = 0, seconds = 0;
    };
    void RequestRumble(float strength, float seconds);
    RumbleRequest TakeRumble();
    // A panel that wants a click is shown: the keyboard moves its focus, never the player.
    bool keysToPanel = false;

    // Named virtual axes and buttons, with the keyboard's share.
    VirtualInputStore& virtuals() { return virtuals_; }
    const VirtualInputStore& virtuals() const { return virtuals_; }

private:
    RumbleRequest rumble_;
    static bool Valid(int b) { return b >= 0 && b < 3; }
    static constexpr size_t kKeys = size_t(Key::Count);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    std::array<bool, 3> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
    Vec2 mouse_{};
    Vec2 mouseLook_{};
    bool promptRequested_ = false;
    std::vector<Touch> touches_;
    VirtualInputStore virtuals_;
};

}  // namespace gloam
