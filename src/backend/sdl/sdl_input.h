#pragma once
// SDL events into the world's input: keys, mouse buttons and position
// (screen pixels, y upward, in drawable pixels on high-DPI screens), one
// touch per finger, and pointer events for the on-screen elements.

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/input.h"

namespace gloam {
class World;

Key KeyFromSdl(SDL_Keycode k);

enum class PointerPhase { Down, Move, Up };
// A pointer event: the mouse is pointer -1, fingers 0 and up.
using PointerSink = std::function<void(PointerPhase, int pointerId, Vec2 screenPixels)>;

class SdlInput {
public:
    explicit SdlInput(World& world) : world_(world) {}
    void SetWindow(SDL_Window* w) { window_ = w; }
    // Where Down/Move/Up go (the pointer router); empty drops them.
    PointerSink pointers;

    // Takes one event; true when it was input.
    bool Handle(const SDL_Event& e);
    // Before each frame: hands the touches down now to the world.
    void BeforeFrame();
    // After each frame: captures or frees the cursor as the scripts asked.
    void AfterFrame(bool focused);
    // Lets go of every key, button and finger (focus went away).
    void ReleaseAll();

private:
    Vec2 ToScreen(float windowX, float windowY) const;
    Vec2 FingerToScreen(float nx, float ny) const;
    int FingerSlot(SDL_FingerID id, bool create);

    World& world_;
    SDL_Window* window_ = nullptr;
    std::vector<Touch> touches_;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    bool captured_ = false;
};

}  // namespace gloam
