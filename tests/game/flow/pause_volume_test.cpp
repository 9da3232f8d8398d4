// The pause panel, the back key, and the music volume slider.
#include "game/flow/pause_volume.h"

#include <memory>

#include "flow_fixture.h"
#include "platform/time.h"

namespace gloam::testing {
namespace {

using game::Pause;
using game::SetVolume;

// Checks how the pause buttons, the back key and Escape change the time scale, the panels and the
// scene, and how the volume slider, the mixer and the stored volume follow one another. Scenes are
// registered as builder functions that run when a scene is loaded, and the builders renew the
// fixture's Ref members. After a load, tests therefore reach the new scene's scripts through the
// same member. The mixer belongs to the fixture instead and outlives the scenes.
class PauseTest : public FlowTest {
protected:
    PauseTest() {
        Scene(4, [this] {
            auto& p = Make("Hud").Add<Pause>();
            p.Canvas = Ref<GameObject>(MakeInactive("PausePanel"));
            p.CanvasControls = Ref<GameObject>(MakeInactive("ControlsPanel"));
            pause = Ref<Pause>(p);
        });
        // Scene 4 is the running level, which tells staying in the game apart from leaving for the
        // menu, scene 0.
        Start(4);
    }
    bool PanelShown() { return pause->Canvas->ActiveInScene(); }
    bool ControlsShown() { return pause->CanvasControls->ActiveInScene(); }
    void Back() { TapKey(Key::Back); }  // the phone's back button
    Ref<Pause> pause;
};

// The back key shows the panel but leaves time running, while the button stops it. In "bcb" the
// first b shows the panel at scale 1, c swaps it for the controls, and the second b finds the
// panel hidden and shows it again with the controls still up: 1, true, true.
TEST_F(PauseTest, ButtonsAndBackKeyGiveTheirTimeScaleAndPanel) {
    struct Case {
        const char* steps;  // p: pause button, r: resume, b: back key, c: controls, k: back from
                            // controls, e: a keyboard's Escape
        float timeScale;
        bool panel;
        bool controls;
    };
    const Case cases[] = {
        {"p", 0, true, false},
        {"pr", 1, false, false},
        {"b", 1, true, false},
        {"br", 1, false, false},
        {"pc", 0, false, true},
        {"pck", 0, true, false},
        {"bc", 1, false, true},
        {"bcb", 1, true, true},
        // Escape pauses as the button does, and resumes; after the back key's
        // running pause it resumes too, never leaving for the menu.
        {"e", 0, true, false},
        {"ee", 1, false, false},
        {"pe", 1, false, false},
        {"be", 1, false, false},
        {"eee", 0, true, false},
    };
    for (const Case& c : cases) {
        // The cases share one loaded scene, so time scale and both panels are put back by hand
        // before each sequence.
        SetTimeScale(1);
        pause->Canvas->SetActive(false);
        pause->CanvasControls->SetActive(false);
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'p':
                    pause->OnButtonPress();
                    break;
                case 'r':
                    pause->OnButtonBack();
                    break;
                case 'c':
                    pause->OnButtonPressControls();
                    break;
                case 'k':
                    pause->OnButtonPressBackControls();
                    break;
                case 'b':
                    Back();
                    break;
                case 'e':
                    TapKey(Key::Escape);
                    break;
            }
            // Gives each step a frame of its own, so two steps cannot fall into the same one.
            Frame();
        }
        EXPECT_EQ(TimeScale(), c.timeScale) << c.steps;
        EXPECT_EQ(PanelShown(), c.panel) << c.steps;
        EXPECT_EQ(ControlsShown(), c.controls) << c.steps;
        EXPECT_EQ(Scene(), 4) << c.steps;
    }
}

TEST_F(PauseTest, BackKeyWithThePanelShownLeavesForTheMenuAtNormalSpeed) {
    for (bool frozen : {true, false}) {
        // The first pass ends in scene 0, so the level is loaded again; its builder also points
        // `pause` at the new script.
        world().LoadNow(4);
        Frame();
        if (frozen)
            pause->OnButtonPress();
        else
            Back();
        Frame();
        Back();
        // In the frozen pass the scale is 0 before the key, so leaving must set it back to 1. In
        // the other pass it was 1 all along.
        EXPECT_EQ(TimeScale(), 1) << frozen;
        EXPECT_EQ(Scene(), 0) << frozen;
    }
}

TEST_F(PauseTest, OnlyTheFrameTheKeyWentDownCounts) {
    KeyDown(Key::Back);
    // If holding counted as pressing, the second frame would find the panel shown and leave for
    // scene 0.
    Frames(5);  // held: one press
    KeyUp(Key::Back);
    Frame();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Scene(), 4);
}

// ---- volume ---------------------------------------------------------------

class VolumeTest : public FlowTest {
protected:
    VolumeTest() : mixer(std::make_unique<Mixer>("Music")) {
        mixer->Expose("VolumeDefault", 0);
        // Two scenes with the same content let a test change the volume in one and see it picked
        // up in the other.
        Scene(2, [this] { Level(); });
        Scene(3, [this] { Level(); });
    }
    // The options panel's slider as scene data has it: a decibel range and
    // value-changed bound to SetLevel.
    void Level() {
        auto& v = Make("Volume").Add<SetVolume>();
        GameObject& s = Make("Slider");
        Slider& sl = s.Add<Slider>();
        // The range comes first because the slider limits its value to it. The handler is bound
        // after the start value, so building the scene sends nothing to the mixer.
        sl.SetRange(-80, 20);
        sl.SetValueQuiet(startValue);
        sl.AddValueHandler(v, &SetVolume::SetLevel);
        v.slider = Ref<Slider>(sl);
        v.mixer = Ref<Mixer>(mixer.get());
        volume = Ref<SetVolume>(v);
    }
    float MixerValue() {
        // Lies outside the slider's range of -80 to 20, so it cannot be mistaken for a volume the
        // slider passed on.
        float v = -999;
        mixer->GetFloat("VolumeDefault", v);
        return v;
    }
    std::unique_ptr<Mixer> mixer;
    // Read by Level() while a scene is built, so a test must change it before Start().
    float startValue = 0;
    Ref<SetVolume> volume;
};

TEST_F(VolumeTest, MovingTheSliderPassesItsValueUnchangedAndTheNextSceneStartsThere) {
    Start(2);
    const float x = -17.3f;
    volume->slider->SetValue(x);
    EXPECT_EQ(MixerValue(), x);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume", 0), x);
    mixer->SetFloat("VolumeDefault", 0);  // as a fresh start of the mixer would have it
    world().LoadNow(3);
    Frame();
    // The new slider was built at startValue, 0, so -17.3 can only have come from the stored
    // value.
    EXPECT_EQ(volume->slider->Value(), x);
    EXPECT_EQ(MixerValue(), x);
}

// The slider is built at 0 and moved to 1. That change runs SetLevel, which is how the 1 reaches
// both the mixer and the stored setting.
TEST_F(VolumeTest, FreshInstallSetsTheSliderToOne) {
    Start(2);
    EXPECT_EQ(volume->slider->Value(), 1);
    EXPECT_EQ(MixerValue(), 1);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume", 0), 1);
}

TEST_F(VolumeTest, StoredValueEqualToTheSliderRaisesNoChange) {
    Prefs::SetFloat("MusicVolume", -5);
    startValue = -5;
    // A marker that differs from the stored -5. Setting the slider to the value it already has
    // runs no handler, so the mixer keeps this 3.
    mixer->SetFloat("VolumeDefault", 3);
    Start(2);
    EXPECT_EQ(MixerValue(), 3);
}

TEST_F(VolumeTest, StoredValueOutsideTheRangeIsLimitedBeforeItReachesTheMixer) {
    Prefs::SetFloat("MusicVolume", -200);
    Start(2);
    EXPECT_EQ(volume->slider->Value(), -80);
    EXPECT_EQ(MixerValue(), -80);
    // The stored -200 becomes -80 on the slider, and the change handler then writes the limited
    // value back over the stored one.
    EXPECT_EQ(Prefs::GetFloat("MusicVolume", 0), -80);
}

}  // namespace
}  // namespace gloam::testing
