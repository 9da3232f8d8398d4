#pragma once
// A gamepad's way through a panel: the d-pad moves a focus between the
// buttons the pointer could reach, the south button presses the focused one
// or, with no panel shown, the prompt on screen.

#include "platform/ref.h"

namespace gloam {

class Button;
class World;

class PadFocus {
public:
    explicit PadFocus(World& world) : world_(world) {}
    // The panel button the d-pad has reached, or null.
    Button* Focused() const;
    // To the nearest button in that direction (screen pixels, y up).
    void Move(int dx, int dy);
    void PressSouth();

private:
    World& world_;
    Ref<Button> focus_;
};

}  // namespace gloam
