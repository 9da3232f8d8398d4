#pragma once
// Gamepads through SDL's game-controller API, plugged in and out at any
// time: the left stick walks (beside the on-screen stick's virtual axes),
// the right stick looks, the south button presses the prompt on screen or,
// with a panel shown, its focused button; east and start are the back key;
// the d-pad moves the focus between the panel's buttons.

#include <SDL.h>

#include <vector>

#include "platform/ref.h"

namespace gloam {

class Button;
class World;

class SdlGamepad {
public:
    explicit SdlGamepad(World& world) : world_(world) {}
    ~SdlGamepad();
    // Takes one event; true when it was a gamepad's.
    bool Handle(const SDL_Event& e);
    int Count() const { return int(pads_.size()); }
    // The panel button the d-pad has reached, or null.
    Button* Focused() const;

private:
    void Axis(SDL_GameControllerAxis axis, float value);
    void Press(SDL_GameControllerButton b, bool down);
    void PressSouth();
    void MoveFocus(int dx, int dy);

    World& world_;
    std::vector<SDL_GameController*> pads_;
    Ref<Button> focus_;
};

}  // namespace gloam
