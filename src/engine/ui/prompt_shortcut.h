#pragma once
// F and Enter press the button of the prompt panel on screen, in the button
// phase of the frame the key went down. A prompt is a `shortcut` panel that
// was hidden and has been shown (not one on screen since the scene began),
// and only while game time runs and no panel that needs the pointer is
// shown. A device's prompt request (a captured click, a gamepad) does the
// same. The back key first presses the back button of the top-most panel
// that has one, and is then hidden from the scripts for that frame. While a
// panel that wants a click is shown the keyboard belongs to it: its focus
// is kept here, once a frame. Otherwise a button's letter key presses it.

#include <cstdint>
#include <set>
#include <utility>

namespace gloam {

class World;

class PromptShortcut {
public:
    explicit PromptShortcut(int buildIndex) : scene_(buildIndex) {}
    // At the start of each frame: notes hidden buttons, and on a key queues
    // the prompt's press for the button phase.
    void FrameStart(World& w);

private:
    // Buttons seen hidden at the start of some frame, by handle; a scene load starts afresh.
    std::set<std::pair<uint32_t, uint32_t>> seenHidden_;
    int scene_;
};

// Turns the shortcut on for this world (the game does; plain tests do not).
void InstallPromptShortcut(World& w);

}  // namespace gloam
