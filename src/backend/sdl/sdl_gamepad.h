#pragma once
// Gamepads through SDL's game-controller API, plugged in and out at any
// time: the left stick walks (beside the on-screen stick's virtual axes),
// the right stick looks, the south button presses the prompt on screen or,
// with a panel shown, its focused button; east and start are the back key;
// the d-pad moves the focus between the panel's buttons. Everything goes
// through the input feed, so recordings hold it.

#include <SDL.h>

#include <vector>

namespace gloam {

class Button;
class InputFeed;
class World;

class SdlGamepad {
public:
    SdlGamepad(World& world, InputFeed& feed) : world_(world), feed_(feed) {}
    ~SdlGamepad();
    // Takes one event; true when it was a gamepad's.
    bool Handle(const SDL_Event& e);
    int Count() const { return int(pads_.size()); }
    // The panel button the d-pad has reached, or null.
    Button* Focused() const;
    // Lets go of the sticks and the back key (the pad went away, or the focus).
    void ReleaseAll();

private:
    void Axis(SDL_GameControllerAxis axis, float value);
    void Press(SDL_GameControllerButton b, bool down);

    World& world_;
    InputFeed& feed_;
    std::vector<SDL_GameController*> pads_;
    bool backHeld_ = false;
};

}  // namespace gloam
