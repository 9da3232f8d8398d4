#pragma once
// One-use switches that open the way on: a lever that shows a door, and the
// key lying in the chest.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class UnlockLevel1 : public Script, public UnlockLevel1Shared {
public:
    Ref<GameObject> Door;  // shown by the press
    Ref<ClipPlayer> Maner;
    Ref<GameObject> canvas;
    Ref<SoundSource> LeverSound;
    Ref<GameObject> Hint;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void PortalButtonPressed();
};

class UnlockLevel3 : public Script, public UnlockLevel3Shared {
public:
    Ref<GameObject> canvas;     // the closed chest; its button opens the chest
    Ref<GameObject> canvaskey;  // take the key
    Ref<GameObject> key;
    Ref<GameObject> HandKey;
    bool isActive = true;  // level data keeps it; nothing reads it
    Ref<SoundSource> ChestSound;
    Ref<SoundClip> Pick;
    Ref<GameObject> Hint;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();
};

}  // namespace gloam::game
