/*
 * Shows and changes one stored option through whichever control the object holds. On enable the
 * value is read by key and shown as a slider position, a named choice or On and Off. Presses and
 * slider moves write it back through Options, and the button paths then update the text.
 */
#include "game/controls/settings_controls.h"

#include <cmath>

#include "platform/options.h"
#include "platform/registry.h"

namespace gloam::game {

void SettingControl::OnEnable() {
    float v = Options::Get(key);
    if (Slider* s = Object().FindPtr<Slider>()) {
        s->SetValueQuiet(v);  // showing the stored value changes nothing
        return;
    }
    if (!choices.empty()) {
        auto names = Choices();
        int i = int(std::lround(v));
        ShowText(i < 0 || i >= int(names.size()) ? "Auto" : names[size_t(i)]);
        return;
    }
    ShowSwitch(v >= 0.5f);
}

std::vector<std::string> SettingControl::Choices() const {
    std::vector<std::string> out;
    size_t from = 0;
    // The last item sets `from` past the end, which stops the loop: "Low,High" goes 0, 4, 9. An
    // empty string still yields one empty name, so Cycle never divides by zero.
    while (from <= choices.size()) {
        size_t comma = choices.find(',', from);
        if (comma == std::string::npos) comma = choices.size();
        out.push_back(choices.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

void SettingControl::Cycle() {
    auto names = Choices();
    int i = int(std::lround(Options::Get(key)));
    // With three choices, 1 goes to 2 and 2 wraps to 0; a negative value starts at the first
    // choice.
    int next = i < 0 ? 0 : (i + 1) % int(names.size());
    Options::Set(key, float(next));
    ShowText(names[size_t(next)]);
}

void SettingControl::SetValue(float value) {
    Options::Set(key, value);
}

void SettingControl::Toggle() {
    bool on = Options::Get(key) < 0.5f;
    Options::Set(key, on ? 1.0f : 0.0f);
    ShowSwitch(on);
}

void SettingControl::ShowSwitch(bool on) {
    ShowText(on ? "On" : "Off");
}

void SettingControl::ShowText(const std::string& state) {
    TextLabel* text = Object().FindPtr<TextLabel>();
    for (GameObject* c : Object().Children())
        if (!text) text = c->FindPtr<TextLabel>();
    if (text) text->SetText(label + ": " + state);
}

void PanelSwitch::Switch() {
    Show->SetActive(true);
    Hide->SetActive(false);
}

GLOAM_SCRIPT(SettingControl) {
    c.Field("key", &SettingControl::key);
    c.Field("label", &SettingControl::label);
    c.Handler("SetValue", &SettingControl::SetValue);
    c.Field("choices", &SettingControl::choices);
    c.Handler("Toggle", &SettingControl::Toggle);
    c.Handler("Cycle", &SettingControl::Cycle);
}

GLOAM_SCRIPT(PanelSwitch) {
    c.Field("Show", &PanelSwitch::Show);
    c.Field("Hide", &PanelSwitch::Hide);
    c.Handler("Switch", &PanelSwitch::Switch);
}

}  // namespace gloam::game
