#pragma once
// Chests. ChestEmpty carries the zone and panel; the Chest on the same
// object opens once and goes. ChestFull is the key chest whose state
// UnlockLevel3 reads.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class ChestEmpty : public Script {
public:
    Ref<GameObject> Canvas;

    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
};

class Chest : public Script {
public:
    // On other objects than this one, which goes at the end of the press frame.
    Ref<ClipPlayer> Cufar;
    Ref<SoundSource> ChestSound;
    bool isTrigger = false;   // a press already acted this frame
    Ref<Animator> EmptyText;  // "Empty": this chest holds nothing

    void OnFrame() override;
    void CufarButtonPressed();
};

class ChestFull : public Script, public ChestFullShared {
public:
    Ref<ClipPlayer> Cufar;
    Ref<SoundSource> ChestSound;
    Ref<GameObject> Hint;
    bool isTrigger = false;

    void OnCreate() override;
    void OnFrame() override;
    void CufarButtonPressed();
};

}  // namespace gloam::game
