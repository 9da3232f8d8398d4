#pragma once
// Containers: ItemFull and ItemFullEye open (a drawer, a box) and then hand
// out the key inside; ItemEmpty only opens.

#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class ItemFull : public Script {
public:
    Ref<ClipPlayer> Item;
    Ref<GameObject> Canvas;     // open
    Ref<GameObject> KeyCanvas;  // take the key
    Ref<GameObject> HandKey;
    Ref<GameObject> Key;
    Ref<SoundSource> DoorSound;
    Ref<SoundClip> KeySound;
    Ref<GameObject> Hint;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();
    void OnButtonTake();

    // State, not set by the level data: which of the two panels the zone offers.
    bool isOpen = false;
};

class ItemFullEye : public Script {
public:
    Ref<ClipPlayer> Item;
    Ref<GameObject> Canvas;
    Ref<GameObject> KeyCanvas;
    Ref<GameObject> HandKey;
    Ref<GameObject> Key;
    Ref<GameObject> HandEye;
    Ref<Animator> Keys;
    Ref<SoundSource> PickSound;
    Ref<SoundClip> Pick;
    Ref<GameObject> Hint;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();
    void OnButtonTake();

    bool isOpen = false;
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
