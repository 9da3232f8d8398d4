#pragma once
// SDL events into the world's input: keys into the input state; the mouse
// and fingers (one pointer per finger) into the world's pointer router,
// which keeps the mouse and touches of the input state in step. A captured
// mouse is no pointer: its motion looks and its left click presses the
// prompt on screen. Gamepads go through the same feed. Positions
// are screen pixels, y upward, in drawable pixels on high-DPI screens.

#include <SDL.h>

#include <vector>

#include "backend/sdl/sdl_gamepad.h"
#include "engine/input/input_feed.h"
#include "platform/input.h"

namespace gloam {
class World;

Key KeyFromSdl(SDL_Keycode k);

class SdlInput {
public:
    explicit SdlInput(World& world) : world_(world), feed_(world), gamepad_(world, feed_) {}
    void SetWindow(SDL_Window* w) { window_ = w; }

    // Takes one event; true when it was input.
    bool Handle(const SDL_Event& e);
    // After each frame: captures or frees the cursor as the scripts asked,
    // unless a panel that needs the pointer is shown or the player freed it.
    void AfterFrame(bool focused);
    bool Captured() const { return captured_; }
    // Lets go of every key, button and finger (focus went away).
    void ReleaseAll();
    // Where the events go; a recorder watches it.
    InputFeed& feed() { return feed_; }
    SdlGamepad& gamepad() { return gamepad_; }

private:
    Vec2 ToScreen(float windowX, float windowY) const;
    Vec2 FingerToScreen(float nx, float ny);
    int FingerSlot(SDL_FingerID id, bool create);
    bool WantsCapture(bool focused);

    World& world_;
    InputFeed feed_;
    SdlGamepad gamepad_;
    SDL_Window* window_ = nullptr;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;  // SDL finger -> pointer id
    std::vector<int> buttonsDown_;                       // mouse pointer ids held
    std::vector<int> capturedButtons_;                   // pressed while captured
    bool captured_ = false;
};

}  // namespace gloam
