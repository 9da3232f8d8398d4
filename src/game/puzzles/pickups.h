#pragma once
// Held-item pickups: one item lying in the level. The press sets the item's
// held flag; the next zone stay swaps the lying item for the hand model.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/script.h"

namespace gloam::game {

// What the five pickups share: the panel, the hand that shows the item once
// held, and the zone that offers the item until it is held.
class HeldPickup : public Script {
public:
    Ref<GameObject> canvas;
    Ref<GameObject> Hand;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    virtual void OnButtonPress() = 0;

protected:
    // The class-wide held flag of this item.
    virtual bool& Held() = 0;
    // The item lying in the level.
    virtual GameObject& Lying() = 0;
    // Swaps the lying item for the hand model.
    virtual void Hands();
};

// The three pickups of keys and the book: the lying item is `cheie`.
template <class Flag>
class KeyPickup : public HeldPickup, public Flag {
public:
    Ref<GameObject> cheie;

protected:
    bool& Held() override { return Flag::Key; }
    GameObject& Lying() override { return *cheie; }
};

class TakeKey final : public KeyPickup<TakeKeyShared> {
public:
    Ref<Animator> KeyBook;
    Ref<SoundSource> PickSound;
    Ref<SoundClip> KeySound;
    void OnButtonPress() override;
};

class TakeKeyEye final : public KeyPickup<TakeKeyEyeShared> {
public:
    Ref<Animator> Keys;
    Ref<GameObject> HandEye;
    Ref<SoundSource> PickSound;
    Ref<SoundClip> KeySound;
    void OnButtonPress() override;
};

class TakeBook final : public KeyPickup<TakeBookShared> {
public:
    Ref<Animator> KeyBook;
    Ref<SoundSource> Sound;
    Ref<SoundClip> PickSound;
    void OnButtonPress() override;
};

class TakeAxe final : public HeldPickup, public TakeAxeShared {
public:
    Ref<GameObject> axe;
    // Has no separate clip beside it: Hands plays the source directly.
    Ref<SoundSource> PickSound;

    void OnCreate() override;
    void OnButtonPress() override;

protected:
    bool& Held() override { return Axe; }
    GameObject& Lying() override { return *axe; }
    void Hands() override;
};

class TakeHammer final : public HeldPickup, public TakeHammerShared {
public:
    Ref<GameObject> hammer;
    Ref<SoundSource> PickSound;
    Ref<SoundClip> Pick;

    void OnButtonPress() override;

protected:
    bool& Held() override { return Hammer; }
    GameObject& Lying() override { return *hammer; }
};

// Registers a pickup: the shared panel and hand, the lying item, the class's
// own fields (`own`), the press handler and the held flag.
template <class C, class M, class Own>
void DescribePickup(ClassBuilder<C>& c, const char* itemName, Ref<GameObject> M::*item,
                    const char* flagName, bool* flag, Own own) {
    c.Field("canvas", &HeldPickup::canvas);
    c.Field("Hand", &HeldPickup::Hand);
    c.Field(itemName, item);
    own();
    c.Handler("OnButtonPress", &C::OnButtonPress);
    c.Shared(flagName, flag);
}

}  // namespace gloam::game
