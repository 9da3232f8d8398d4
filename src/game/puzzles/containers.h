#pragma once
// Containers: ItemFull and ItemFullEye open (a drawer, a box) and then hand
// out the key inside; ItemEmpty only opens.

#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

// What the two containers with a key share: open on the first press, hand
// the key over on the take.
class KeyContainer : public Script {
public:
    Ref<ClipPlayer> Item;
    Ref<GameObject> Canvas;     // open
    Ref<GameObject> KeyCanvas;  // take the key
    Ref<GameObject> HandKey;
    Ref<GameObject> Key;
    Ref<GameObject> Hint;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();
    virtual void OnButtonTake() = 0;

    // State, not set by the level data: which of the two panels the zone offers.
    bool isOpen = false;

protected:
    // The source that sounds the opening and the take.
    virtual SoundSource& Sound() = 0;
    // The key goes to the hand and the container with its panels goes.
    void HandOver(const Ref<SoundClip>& clip, float volume);
};

class ItemFull final : public KeyContainer {
public:
    Ref<SoundSource> DoorSound;
    Ref<SoundClip> KeySound;

    void OnButtonTake() override;

protected:
    SoundSource& Sound() override { return *DoorSound; }
};

class ItemFullEye final : public KeyContainer {
public:
    Ref<GameObject> HandEye;
    Ref<Animator> Keys;
    Ref<SoundSource> PickSound;
    Ref<SoundClip> Pick;

    void OnButtonTake() override;

protected:
    SoundSource& Sound() override { return *PickSound; }
};

class ItemEmpty : public Script {
public:
    Ref<ClipPlayer> Item;
    Ref<GameObject> Canvas;
    Ref<SoundSource> DoorSound;
    std::vector<Ref<GameObject>> hint;
    Ref<Animator> EmptyText;  // "Empty": tells the player there was nothing inside

    void OnZoneEnter(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();
};

}  // namespace gloam::game
