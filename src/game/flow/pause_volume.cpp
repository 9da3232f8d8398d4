#include "game/flow/pause_volume.h"

#include "game/state/prefs_keys.h"
#include "platform/input.h"
#include "platform/level.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace gloam::game {

// ---- Pause -----------------------------------------------------------------

void Pause::OnButtonPress() {
    SetTimeScale(0);
    Canvas->SetActive(true);
}

void Pause::OnButtonBack() {
    SetTimeScale(1);
    Canvas->SetActive(false);
}

void Pause::OnButtonPressControls() {
    Canvas->SetActive(false);
    CanvasControls->SetActive(true);
}

void Pause::OnButtonPressBackControls() {
    Canvas->SetActive(true);
    CanvasControls->SetActive(false);
}

void Pause::OnFrame() {
    // A keyboard's Escape pauses as the on-screen button does, and resumes
    // (a panel over the pause panel closes on its own back button first).
    if (KeyPressed(Key::Escape)) {
        if (Canvas->ActiveInScene())
            OnButtonBack();
        else
            OnButtonPress();
        return;
    }
    if (!KeyPressed(Key::Back)) return;
    if (Canvas->ActiveInScene()) {
        // Back again while paused leaves for the menu, which runs at normal speed.
        SetTimeScale(1);
        LoadScene(0);
    } else {
        // The back key shows the panel but keeps the game running.
        OnButtonPress();
        SetTimeScale(1);
    }
}

GLOAM_SCRIPT(Pause) {
    c.Field("Canvas", &Pause::Canvas);
    c.Field("CanvasControls", &Pause::CanvasControls);
    c.Handler("OnButtonPress", &Pause::OnButtonPress);
    c.Handler("OnButtonBack", &Pause::OnButtonBack);
    c.Handler("OnButtonPressControls", &Pause::OnButtonPressControls);
    c.Handler("OnButtonPressBackControls", &Pause::OnButtonPressBackControls);
}

// ---- SetVolume -------------------------------------------------------------

// The slider raises its value-changed event (bound to SetLevel in the scene)
// only when the stored value differs from where it starts.
void SetVolume::OnCreate() {
    slider->SetValue(prefs::kMusicVolume.Get());
}

// The slider's range is the mixer parameter's range (decibels): no conversion.
void SetVolume::SetLevel(float sliderValue) {
    mixer->SetFloat("VolumeDefault", sliderValue);
    prefs::kMusicVolume.Set(sliderValue);
}

GLOAM_SCRIPT(SetVolume) {
    c.Field("mixer", &SetVolume::mixer);
    c.Field("slider", &SetVolume::slider);
    c.Field("mixer2", &SetVolume::mixer2).optional = true;
    c.Handler("SetLevel", &SetVolume::SetLevel);
}

}  // namespace gloam::game
