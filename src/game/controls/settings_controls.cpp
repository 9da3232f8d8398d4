/*
 * Ties a control to one stored option: opening its panel reads the option, and the player's input
 * writes it back. A slider passes its number through; a switch treats 0.5 and above as on and
 * stores exactly 1 or 0. PanelSwitch stores nothing.
 */
#include "game/controls/settings_controls.h"

#include "platform/options.h"
#include "platform/registry.h"

namespace gloam::game {

void SettingControl::OnEnable() {
    float v = Options::Get(key);
    if (Slider* s = Object().FindPtr<Slider>()) {
        s->SetValueQuiet(v);  // showing the stored value changes nothing
        return;
    }
    ShowSwitch(v >= 0.5f);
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
    TextLabel* text = Object().FindPtr<TextLabel>();
    // The object's own label wins; otherwise the first child that has one is used, and with none
    // nothing is shown.
    for (GameObject* c : Object().Children())
        if (!text) text = c->FindPtr<TextLabel>();
    if (text) text->SetText(label + (on ? ": On" : ": Off"));
}

void PanelSwitch::Switch() {
    Show->SetActive(true);
    Hide->SetActive(false);
}

GLOAM_SCRIPT(SettingControl) {
    c.Field("key", &SettingControl::key);
    c.Field("label", &SettingControl::label);
    c.Handler("SetValue", &SettingControl::SetValue);
    c.Handler("Toggle", &SettingControl::Toggle);
}

GLOAM_SCRIPT(PanelSwitch) {
    c.Field("Show", &PanelSwitch::Show);
    c.Field("Hide", &PanelSwitch::Hide);
    c.Handler("Switch", &PanelSwitch::Switch);
}

}  // namespace gloam::game
