/*
 * Keeps a text label's words matched to the input in use, comparing the current mode each frame
 * with the one last shown and rewriting the label when they differ.
 */
#include "game/controls/input_words.h"

#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace gloam::game {

void InputWords::OnEnable() {
    shown_ = -1;  // a panel shown again says it afresh
    Show();
}

void InputWords::OnFrame() {
    if (int(CurrentInput()) != shown_) Show();
}

void InputWords::Show() {
    InputMode mode = CurrentInput();
    TextLabel* text = Object().FindPtr<TextLabel>();
    for (GameObject* c : Object().Children())
        if (!text) text = c->FindPtr<TextLabel>();
    if (!text) return;
    text->SetText(mode == InputMode::Touch ? touch : mode == InputMode::Gamepad ? pad : keys);
    // Recorded only once a label is found; without one, OnFrame keeps trying.
    shown_ = int(mode);
}

GLOAM_SCRIPT(InputWords) {
    c.Field("touch", &InputWords::touch);
    c.Field("keys", &InputWords::keys);
    c.Field("pad", &InputWords::pad);
}

}  // namespace gloam::game
