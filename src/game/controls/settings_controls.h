#pragma once
// The options controls: a slider or a switch button that shows and stores
// one of the player's settings, and a button that swaps one panel for another.

#include <string>
#include <vector>

#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::game {

// On a slider (its value-changed bound to SetValue) or a button (its press
// bound to Toggle, its text reading "label: On" or "label: Off"; or bound to
// Cycle, stepping through `choices` and reading "label: Medium").
class SettingControl : public Script {
public:
    std::string key;    // the setting, e.g. "SettingCaptions"
    std::string label;  // a switch's words before its state
    // A button's choices for the values 0, 1, 2..., separated by commas;
    // a value below 0 (nothing chosen yet) reads "Auto".
    std::string choices;

    void OnEnable() override;  // shows the stored value each time its panel opens
    void SetValue(float value);
    void Toggle();
    void Cycle();

private:
    void ShowSwitch(bool on);
    void ShowText(const std::string& state);
    std::vector<std::string> Choices() const;
};

// Shows `Show` and hides `Hide` (the settings panel from the pause panel and back).
class PanelSwitch : public Script {
public:
    Ref<GameObject> Show;
    Ref<GameObject> Hide;

    void Switch();
};

}  // namespace gloam::game
