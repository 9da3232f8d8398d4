#pragma once
// The main menu, its options and star panels, the level select, and the
// secret stars in the levels.

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::game {

// The four main menu buttons, the developers panel, the store page of the
// full edition, and quitting on the phone's back button.
class MENUNEW : public Script {
public:
    Ref<ClipPlayer> Hand;
    Ref<GameObject> Canvas;
    Ref<Animator> transition;
    Ref<SoundSource> Wood;

    void OnFrame() override;
    void OnButtonPress1();  // continue
    void OnButtonPress2();
    void OnButtonPress3();
    void OnButtonPress4();
    void ButtonDevs();
    void OnButtonPressAds();

private:
    void Strike();
};

// The main and options panels, the star count and the way to the bonus level.
class MenuButtons : public Script {
public:
    Ref<GameObject> Main;
    Ref<GameObject> Options;
    Ref<ClipPlayer> Hand;
    Ref<SoundSource> Wood;
    Ref<GameObject> Star;
    Ref<Button> Stars;
    Ref<TextLabel> Texts;

    void OnCreate() override;
    void OnButtonPress();      // open options
    void OnButtonPressBack();  // close options
    void StarButton();
    void StarBack();
    void Unlock();
};

// The level select: each entry loads one fixed build index.
class MENU : public Script {
public:
    void Level1();
    void Level5();
    void Level10();
    void Level12();
    void Level15();
    void Level19();
    void Level22();
    void Level23();
    void Level25();
    void Level26();
    void Level30();
    void Level0();  // resets the progress
};

// A secret star's zone shows its panel, which stays until its exit button.
class Star : public Script {
public:
    Ref<GameObject> Canvas;
    Ref<GameObject> ButtonAd;  // pressed through PlayAd; never read here

    void OnZoneEnter(Collider& other) override;
    void OnButtonPressExit();
};

}  // namespace gloam::game
