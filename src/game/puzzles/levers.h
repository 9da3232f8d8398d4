#pragma once
// Levers: a set that shares one count, whose fourth pull opens a wardrobe,
// and the single statue lever.

#include <vector>

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class Lever : public Script, public LeverShared {
public:
    Ref<GameObject> canvas;
    Ref<ClipPlayer> Levers;    // this lever
    Ref<ClipPlayer> Wardrobe;  // opened by the fourth pull
    Ref<SoundSource> Sound;    // the fourth pull
    Ref<SoundSource> LeverSound;
    Ref<GameObject> Hint;
    Ref<GameObject> HintDoor;
    Ref<Animator> SomeText;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();
};

class LeverStatue : public Script, public LeverStatueShared {
public:
    Ref<ClipPlayer> Maner;
    Ref<GameObject> canvas;
    Ref<ClipPlayer> Statue;
    Ref<SoundSource> DoorSound;
    Ref<SoundClip> StatueSound;
    Ref<GameObject> Hint;
    std::vector<Ref<GameObject>> HintDoor;
    // The statue may move out of sight: this message says from where it was heard.
    Ref<Animator> Note;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void PortalButtonPressed();

    // State, not set by the level data: the player last seen at the lever.
    Ref<GameObject> player;

private:
    void TellWhereTheStatueMoved();
};

}  // namespace gloam::game
