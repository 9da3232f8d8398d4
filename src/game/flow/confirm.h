#pragma once
// A question before a step that cannot be taken back: quitting the game,
// leaving a level for the main menu, resetting the progress.

#include "platform/script.h"

namespace gloam::game {

// Shows its panel on Ask; the panel's yes button is bound to the step itself
// (Quit, ToMenu, or another script's handler), its no button to Cancel.
class Confirm : public Script {
public:
    Ref<GameObject> Panel;
    // The keyboard's Escape asks when nothing else took it (the main menu's quit).
    bool escapeAsks = false;

    void OnFrame() override;
    void Ask();
    void Cancel();
    void Quit();
    void ToMenu();  // leaves a level, paused or not, for the main menu
};

}  // namespace gloam::game
