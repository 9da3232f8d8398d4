#pragma once
// Locked doors that take a held key, and the Usa door that takes the book
// or the chest key. Opening never reverses.

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

// What the four locked doors share: they differ only in the key they take
// and whether a blocking box collider goes when they open.
class LockedDoor : public Script {
public:
    Ref<Animator> CanvasKey;  // refusal message
    Ref<GameObject> Canvas;
    Ref<GameObject> Hand;
    Ref<ClipPlayer> Door;
    Ref<SoundSource> DoorSound;
    // Cleared at creation, so a value ticked in the editor has no effect.
    bool Open = false;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

protected:
    // The held-item flag this door takes and uses up.
    virtual bool& HeldKey() = 0;
    // Runs after the key is used up, before the door sound.
    virtual void LetThrough() {}
};

// A locked door whose box collider blocks the way until it opens.
class BlockedDoor : public LockedDoor {
public:
    Ref<GameObject> Col;

protected:
    void LetThrough() override;
};

// Takes an ordinary key.
class OpenDoor final : public LockedDoor {
protected:
    bool& HeldKey() override;
};

class OpenDoorBack final : public BlockedDoor {
protected:
    bool& HeldKey() override;
};

// Takes the key of the eye doors.
class OpenDoorEye final : public LockedDoor {
protected:
    bool& HeldKey() override;
};

class OpenDoorBackEye final : public BlockedDoor {
protected:
    bool& HeldKey() override;
};

// Opens with the book or the chest key and leaves UnlockLevel3::Cheie set, so
// a bookshelf still accepts it afterwards.
class Usa : public Script {
public:
    Ref<ClipPlayer> usa;
    Ref<GameObject> HandKey;
    Ref<Animator> cheie;  // refusal message
    Ref<GameObject> canvas;
    Ref<GameObject> Usa2;
    Ref<SoundSource> DoorSound;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonDoorPress();

    // State, not set by the level data.
    bool Open = false;
};

}  // namespace gloam::game
