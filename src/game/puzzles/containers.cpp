/*
 * Runs containers that open on a button press and, for two of the three, give up a key on a second
 * one. ItemFull and ItemFullEye choose between two panels by isOpen: OnButtonPress opens the
 * container and brings up the key panel, whose OnButtonTake puts the key in the hand and removes
 * the container's object. ItemEmpty has a single step, so it needs no such flag: its press removes
 * panel and object at once.
 */
#include "game/puzzles/containers.h"

#include "game/state/zones.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace gloam::game {
// ---- ItemFull --------------------------------------------------------------

void ItemFull::OnCreate() {
    isOpen = false;
}

void ItemFull::OnZoneEnter(Collider& other) {
    zones::TwoPanelEnter(other, isOpen, Canvas, KeyCanvas);
}

void ItemFull::OnZoneExit(Collider&) {
    // Either panel may be up, depending on isOpen, so both are hidden.
    zones::Hide(Canvas);
    zones::Hide(KeyCanvas);
}

void ItemFull::OnButtonPress() {
    Item->Play("Scene");
    // The player already stands in the zone when pressing, and the zone picks a panel only on
    // entry. Without this swap the key panel would not appear until the player walked out and back
    // in.
    zones::Show(KeyCanvas);
    zones::Hide(Canvas);
    DoorSound->Play();
    isOpen = true;
}

// Sets no held flag: a door that needs this key relies on another handler
// bound to the same take button.
void ItemFull::OnButtonTake() {
    HandKey->SetActive(true);
    Destroy(Key);
    Destroy(Canvas);
    Destroy(KeyCanvas);
    Destroy(&Object());
    DoorSound->PlayOneShot(KeySound, 2.5f);
    Hint->Find<MeshDrawer>()->SetEnabled(false);
}

GLOAM_SCRIPT(ItemFull) {
    c.Field("Item", &ItemFull::Item).Plays("Scene");
    c.Field("Canvas", &ItemFull::Canvas);
    c.Field("KeyCanvas", &ItemFull::KeyCanvas);
    c.Field("HandKey", &ItemFull::HandKey);
    c.Field("Key", &ItemFull::Key);
    c.Field("DoorSound", &ItemFull::DoorSound);
    c.Field("KeySound", &ItemFull::KeySound);
    c.Field("Hint", &ItemFull::Hint);
    c.Private("isOpen", &ItemFull::isOpen);
    c.Handler("OnButtonPress", &ItemFull::OnButtonPress);
    c.Handler("OnButtonTake", &ItemFull::OnButtonTake);
}

// ---- ItemFullEye -----------------------------------------------------------

void ItemFullEye::OnCreate() {
    isOpen = false;
}

void ItemFullEye::OnZoneEnter(Collider& other) {
    zones::TwoPanelEnter(other, isOpen, Canvas, KeyCanvas);
}

void ItemFullEye::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
    zones::Hide(KeyCanvas);
}

void ItemFullEye::OnButtonPress() {
    Item->Play("Scene");
    // Swapped by hand for the same reason as in ItemFull: no new zone entry follows the press.
    zones::Show(KeyCanvas);
    zones::Hide(Canvas);
    PickSound->Play();
    isOpen = true;
}

void ItemFullEye::OnButtonTake() {
    // A hand showing an eye cannot take the key.
    if (HandEye->ActiveInScene()) {
        // Refusing before anything changes leaves isOpen true and the key in its place, so the
        // player can take it once the eye is out of the hand.
        Keys->SetTrigger("Cheie");
        return;
    }
    // As in ItemFull, this shows the key in the hand but sets no held flag.
    HandKey->SetActive(true);
    Destroy(Key);
    Destroy(Canvas);
    Destroy(KeyCanvas);
    Destroy(&Object());
    PickSound->PlayOneShot(Pick, 2.0f);
    Hint->Find<MeshDrawer>()->SetEnabled(false);
}

GLOAM_SCRIPT(ItemFullEye) {
    c.Field("Item", &ItemFullEye::Item).Plays("Scene");
    c.Field("Canvas", &ItemFullEye::Canvas);
    c.Field("KeyCanvas", &ItemFullEye::KeyCanvas);
    c.Field("HandKey", &ItemFullEye::HandKey);
    c.Field("Key", &ItemFullEye::Key);
    c.Field("HandEye", &ItemFullEye::HandEye);
    c.Field("Keys", &ItemFullEye::Keys).Sets("Cheie");
    c.Field("PickSound", &ItemFullEye::PickSound);
    c.Field("Pick", &ItemFullEye::Pick);
    c.Field("Hint", &ItemFullEye::Hint);
    c.Private("isOpen", &ItemFullEye::isOpen);
    c.Handler("OnButtonPress", &ItemFullEye::OnButtonPress);
    c.Handler("OnButtonTake", &ItemFullEye::OnButtonTake);
}

// ---- ItemEmpty -------------------------------------------------------------

void ItemEmpty::OnZoneEnter(Collider& other) {
    zones::ShowForPlayer(other, Canvas);
}

void ItemEmpty::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
}

void ItemEmpty::OnButtonPress() {
    // A container with no EmptyText still opens, only without the message.
    if (Animator* empty = EmptyText.TryGet()) empty->SetTrigger("Empty");
    Item->Play("Scene");
    Destroy(Canvas);
    Destroy(&Object());
    DoorSound->Play();
    // A container may have several hints or none, and an empty list is simply passed over. Each
    // listed object is expected to carry a MeshDrawer.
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
