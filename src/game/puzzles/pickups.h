/*
 * Declares five pickup scripts that share one shape: a panel, a lying model, a hand model and a
 * sound. Each inherits its held flag from a shared-state base, so doors and other pickups can read
 * it without a pointer to the script. Hands is private because it belongs to the zone stay step
 * and not to the button.
 */
#pragma once
// Held-item pickups: one item lying in the level. The press sets the item's
// held flag; the next zone stay swaps the lying item for the hand model.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class TakeKey : public Script, public TakeKeyShared {
public:
    Ref<GameObject> canvas;
    Ref<GameObject> Hand;
    // The key lying in the level; Hands deactivates it when the hand model appears.
    Ref<GameObject> cheie;
    // Receives the refusal trigger when the book is already held.
    Ref<Animator> KeyBook;
    Ref<SoundSource> PickSound;
    Ref<SoundClip> KeySound;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

private:
    void Hands();
};

class TakeKeyEye : public Script, public TakeKeyEyeShared {
public:
    Ref<GameObject> canvas;
    Ref<GameObject> Hand;
    Ref<GameObject> cheie;
    Ref<Animator> Keys;
    // While this is active in the scene, the press is refused and Keys gets the trigger.
    Ref<GameObject> HandEye;
    Ref<SoundSource> PickSound;
    Ref<SoundClip> KeySound;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

private:
    void Hands();
};

class TakeBook : public Script, public TakeBookShared {
public:
    Ref<GameObject> canvas;
    Ref<GameObject> Hand;
    Ref<GameObject> cheie;  // the book
    Ref<Animator> KeyBook;
    Ref<SoundSource> Sound;
    // A clip played through Sound; in the other pickups PickSound is the source itself.
    Ref<SoundClip> PickSound;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

private:
    void Hands();
};

class TakeAxe : public Script, public TakeAxeShared {
public:
    Ref<GameObject> canvas;
    Ref<GameObject> Hand;
    Ref<GameObject> axe;
    // Has no separate clip beside it: Hands plays the source directly.
    Ref<SoundSource> PickSound;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

private:
    void Hands();
};

class TakeHammer : public Script, public TakeHammerShared {
public:
    Ref<GameObject> canvas;
    Ref<GameObject> Hand;
    Ref<GameObject> hammer;
    Ref<SoundSource> PickSound;
    Ref<SoundClip> Pick;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

private:
    void Hands();
};

}  // namespace gloam::game
