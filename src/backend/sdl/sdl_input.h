#pragma once
// SDL events into the world's input: keys into the input state; the mouse
// and fingers (one pointer per finger) into the world's pointer router,
// which keeps the mouse and touches of the input state in step. Positions
// are screen pixels, y upward, in drawable pixels on high-DPI screens.

#include <SDL.h>

#include <vector>

#include "engine/input/input_feed.h"
#include "platform/input.h"

namespace gloam {
class World;

Key KeyFromSdl(SDL_Keycode k);

class SdlInput {
public:
    explicit SdlInput(World& world) : world_(world), feed_(world) {}
    void SetWindow(SDL_Window* w) { window_ = w; }

    // Takes one event; true when it was input.
    bool Handle(const SDL_Event& e);
    // After each frame: captures or frees the cursor as the scripts asked.
    void AfterFrame(bool focused);
    // Lets go of every key, button and finger (focus went away).
    void ReleaseAll();
    // Where the events go; a recorder watches it.
    InputFeed& feed() { return feed_; }

private:
    Vec2 ToScreen(float windowX, float windowY) const;
    Vec2 FingerToScreen(float nx, float ny) const;
    int FingerSlot(SDL_FingerID id, bool create);

    World& world_;
    InputFeed feed_;
    SDL_Window* window_ = nullptr;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;  // SDL finger -> pointer id
    std::vector<int> buttonsDown_;                       // mouse pointer ids held
    bool captured_ = false;
    // While captured the mouse has no place on the screen; its moves add up
    // here so drags (looking) go on without bounds.
    Vec2 capturedAt_{};
};

}  // namespace gloam
