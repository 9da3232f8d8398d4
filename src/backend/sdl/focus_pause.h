#pragma once
// Away from the game (the window lost focus, was minimised, or the app went
// to the background) nothing advances: no frames run, so game time and every
// wait stand still, and sound holds where it is. Held keys, buttons and
// fingers are let go, so nothing is still pressed on return. The time scale
// and the rest of the game state are left alone.

namespace gloam {
class SdlInput;
class World;

class FocusPause {
public:
    FocusPause(World& world, SdlInput& input) : world_(world), input_(input) {}
    void SetFocused(bool focused);
    bool Focused() const { return focused_; }

private:
    World& world_;
    SdlInput& input_;
    bool focused_ = true;
};

}  // namespace gloam
