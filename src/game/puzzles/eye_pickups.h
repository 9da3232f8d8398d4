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

// What both eye pickups share: the hand shows one to four eyes, as the
// class's count says; a press takes this eye once.
class EyePickup : public Script {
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
    virtual void OnButtonPress() = 0;

    // State, not set by the level data: a press already acted this frame.
    bool isTrigger = false;

protected:
    // The class-wide count of eyes taken.
    virtual int& Count() = 0;
    // Takes this eye: it and its zone go at the end of the frame.
    void Take();
};

class TakeEye final : public EyePickup, public TakeEyeShared {
public:
    void OnFrame() override;
    void OnButtonPress() override;

protected:
    int& Count() override { return Eye; }
};

class TakeEyeHand final : public EyePickup, public TakeEyeHandShared {
public:
    Ref<GameObject> HandKey;
    Ref<Animator> Key;  // message animator, despite the name

    void OnButtonPress() override;

protected:
    int& Count() override { return Eye; }
};

}  // namespace gloam::game
