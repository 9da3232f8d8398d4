#include "game/puzzles/containers.h"

#include "game/state/zones.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace gloam::game {
// ---- the containers with a key ---------------------------------------------

void KeyContainer::OnCreate() {
    isOpen = false;
}

void KeyContainer::OnZoneEnter(Collider& other) {
    zones::TwoPanelEnter(other, isOpen, Canvas, KeyCanvas);
}

void KeyContainer::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
    zones::Hide(KeyCanvas);
}

void KeyContainer::OnButtonPress() {
    Item->Play("Scene");
    zones::Show(KeyCanvas);
    zones::Hide(Canvas);
    Sound().Play();
    isOpen = true;
}

void KeyContainer::HandOver(const Ref<SoundClip>& clip, float volume) {
    HandKey->SetActive(true);
    Destroy(Key);
    Destroy(Canvas);
    Destroy(KeyCanvas);
    Destroy(&Object());
    Sound().PlayOneShot(clip, volume);
    Hint->Find<MeshDrawer>()->SetEnabled(false);
}

// Sets no held flag: a door that needs this key relies on another handler
// bound to the same take button.
void ItemFull::OnButtonTake() {
    HandOver(KeySound, 2.5f);
}

void ItemFullEye::OnButtonTake() {
    // A hand showing an eye cannot take the key.
    if (HandEye->ActiveInScene()) {
        Keys->SetTrigger("Cheie");
        return;
    }
    HandOver(Pick, 2.0f);
}

// The shared fields, the class's own (`own`) before Hint, and the handlers.
template <class C, class Own>
void DescribeKeyContainer(ClassBuilder<C>& c, Own own) {
    c.Field("Item", &KeyContainer::Item).Plays("Scene");
    c.Field("Canvas", &KeyContainer::Canvas);
    c.Field("KeyCanvas", &KeyContainer::KeyCanvas);
    c.Field("HandKey", &KeyContainer::HandKey);
    c.Field("Key", &KeyContainer::Key);
    own();
    c.Field("Hint", &KeyContainer::Hint);
    c.Private("isOpen", static_cast<bool C::*>(&KeyContainer::isOpen));
    c.Handler("OnButtonPress", &KeyContainer::OnButtonPress);
    c.Handler("OnButtonTake", &C::OnButtonTake);
}

GLOAM_SCRIPT(ItemFull) {
    DescribeKeyContainer(c, [&] {
        c.Field("DoorSound", &ItemFull::DoorSound);
        c.Field("KeySound", &ItemFull::KeySound);
    });
}

GLOAM_SCRIPT(ItemFullEye) {
    DescribeKeyContainer(c, [&] {
        c.Field("HandEye", &ItemFullEye::HandEye);
        c.Field("Keys", &ItemFullEye::Keys).Sets("Cheie");
        c.Field("PickSound", &ItemFullEye::PickSound);
        c.Field("Pick", &ItemFullEye::Pick);
    });
}

// ---- ItemEmpty -------------------------------------------------------------

void ItemEmpty::OnZoneEnter(Collider& other) {
    zones::ShowForPlayer(other, Canvas);
}

void ItemEmpty::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
}

void ItemEmpty::OnButtonPress() {
    if (Animator* empty = EmptyText.TryGet()) empty->SetTrigger("Empty");
    Item->Play("Scene");
    Destroy(Canvas);
    Destroy(&Object());
    DoorSound->Play();
    for (const Ref<GameObject>& h : hint) h->Find<MeshDrawer>()->SetEnabled(false);
}

GLOAM_SCRIPT(ItemEmpty) {
    c.Field("Item", &ItemEmpty::Item).Plays("Scene");
    c.Field("Canvas", &ItemEmpty::Canvas);
    c.Field("DoorSound", &ItemEmpty::DoorSound);
    c.Field("hint", &ItemEmpty::hint);
    c.Field("EmptyText", &ItemEmpty::EmptyText).Sets("Empty");
    c.Handler("OnButtonPress", &ItemEmpty::OnButtonPress);
}

}  // namespace gloam::game
