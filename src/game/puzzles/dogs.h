#pragma once
// Guard dogs fed with the eyes the player carries; after the fourth eye the
// dog's door shows. A hungry dog growls as the player comes near or holds out
// an empty hand, and is heard eating each eye.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::game {

class Dog : public Script, public DogShared {
public:
    Ref<GameObject> Eye1, Eye2, Eye3, Eye4;  // shown on the dog as they are given
    Ref<GameObject> CanvasDog;
    Ref<Animator> CanvasEyes;  // "Eyes" when none is carried
    Ref<GameObject> Door;
    Ref<TextLabel> EyeCount;  // "The dog has had 2 of 4 eyes" while the player is near

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnFrame() override;
    void OnButtonPress();

    // The eyes this dog is fed from.
    static int& Carried() { return TakeEyeShared::Eye; }

    // Heard from the dog's own place.
    SoundSource* voice = nullptr;
    bool playerNear = false;  // the player has been in the zone since the last exit
};

class DogHand : public Script, public DogHandShared {
public:
    Ref<GameObject> Eye1, Eye2, Eye3, Eye4;
    Ref<GameObject> CanvasDog;
    Ref<GameObject> Hand;  // level data keeps it; nothing reads it
    Ref<Animator> CanvasEyes;
    Ref<GameObject> Door;
    Ref<TextLabel> EyeCount;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

    static int& Carried() { return TakeEyeHandShared::Eye; }

    SoundSource* voice = nullptr;
    bool playerNear = false;
};

}  // namespace gloam::game
