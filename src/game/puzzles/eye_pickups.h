#pragma once
// Eye pickups: several eyes lie in a level, each with its own script. A
// press adds one to the class's count and removes that eye; every frame the
// hand shows as many eyes as the count says.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class TakeEye : public Script, public TakeEyeShared {
public:
    Ref<GameObject> canvas;
    Ref<GameObject> Hand;
    Ref<GameObject> Hand2;
    Ref<GameObject> Hand3;
    Ref<GameObject> Hand4;
    Ref<SoundSource> PickSound;

    void OnCreate() override;
    void OnFrame() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

    // State, not set by the level data: a press already acted this frame.
    bool isTrigger = false;
};

class TakeEyeHand : public Script, public TakeEyeHandShared {
public:
    Ref<GameObject> canvas;
    Ref<GameObject> Hand;
    Ref<GameObject> Hand2;
    Ref<GameObject> Hand3;
    Ref<GameObject> Hand4;
    Ref<SoundSource> PickSound;
    Ref<GameObject> HandKey;
    Ref<Animator> Key;  // message animator, despite the name

    void OnCreate() override;
    void OnFrame() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

    // State, not set by the level data: a press already acted this frame.
    bool isTrigger = false;
};

}  // namespace gloam::game
