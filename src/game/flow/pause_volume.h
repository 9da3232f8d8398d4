#pragma once
// The pause panel with its back-key and Escape handling, and the music volume slider.

#include "platform/audio.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::game {

class Pause : public Script {
public:
    Ref<GameObject> Canvas;
    Ref<GameObject> CanvasControls;

    void OnFrame() override;
    void OnButtonPress();  // pause
    void OnButtonBack();   // resume
    void OnButtonPressControls();
    void OnButtonPressBackControls();
};

class SetVolume : public Script {
public:
    Ref<Mixer> mixer;
    Ref<Slider> slider;
    Ref<Mixer> mixer2;  // never read

    void OnCreate() override;
    void SetLevel(float sliderValue);
};

}  // namespace gloam::game
