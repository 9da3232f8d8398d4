/*
 * Carries out the pickups in two steps joined by a class-wide held flag. A press either refuses
 * with a message or raises the flag; a later zone stay sees the flag and calls Hands, which swaps
 * the models. Presses also read other pickups' state, so that the hand is not given two things at
 * once.
 */
#include "game/puzzles/pickups.h"

#include "game/state/zones.h"

namespace gloam::game {

// ---- what every pickup does ------------------------------------------------

void HeldPickup::OnCreate() {
    // The flag belongs to the class and outlives the object, so a new pickup has to start it at
    // false.
    Held() = false;
}

void HeldPickup::OnZoneStay(Collider& other) {
    // Hands is passed as a callback and is virtual, so TakeAxe's version with the sound runs from
    // here too.
    zones::PickupStay(other, Held(), canvas, [this] { Hands(); });
}

void HeldPickup::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void HeldPickup::Hands() {
    Hand->SetActive(true);
    // The lying item is switched off, not destroyed, so Lying() still has an object to return.
    Lying().SetActive(false);
    zones::Hide(canvas);
}

// ---- the presses -----------------------------------------------------------

void TakeKey::OnButtonPress() {
    // A book and an ordinary key never share the hand.
    if (TakeBook::Key) {
        // A refusal leaves the flag false, so the key stays where it lies and can be tried again.
        KeyBook->SetTrigger("Cheie");
        return;
    }
    PickSound->PlayOneShot(KeySound, 2.5f);
    Key = true;
}

void TakeKeyEye::OnButtonPress() {
    // The hand that shows an eye has no room for the key.
    if (HandEye->ActiveInScene()) {
        // The test looks at whether the eye model is showing, not at a flag, so it holds however
        // the eye came to be shown.
        Keys->SetTrigger("Cheie");
        return;
    }
    Key = true;
    PickSound->PlayOneShot(KeySound, 2.5f);
}

void TakeBook::OnButtonPress() {
    // The mirror of the check in TakeKey: whichever of the two is taken first blocks the other.
    if (TakeKey::Key) {
        KeyBook->SetTrigger("Cheie");
        return;
    }
    Key = true;
    UnlockLevel3Shared::Cheie = true;  // the bookshelves and the Usa door take the book
    Sound->PlayOneShot(PickSound, 2.5f);
}

void TakeAxe::OnCreate() {
    // The override replaces the base version, so without this call the axe flag would not be
    // reset.
    HeldPickup::OnCreate();
    PickSound->SetVolume(2);
}

// The axe sounds when it reaches the hand, not at the press.
void TakeAxe::Hands() {
    HeldPickup::Hands();
    PickSound->Play();
}

void TakeAxe::OnButtonPress() {
    // WoodWall tests this same flag, so the axe counts as held from the press on, even before the
    // hand model appears.
    Axe = true;
}

void TakeHammer::OnButtonPress() {
    // BrickWall reads this flag to decide whether a hit is allowed.
    Hammer = true;
    PickSound->PlayOneShot(Pick, 2.0f);
}

// ---- registration ----------------------------------------------------------

GLOAM_SCRIPT(TakeKey) {
    // The lambda captures c by reference, which holds because DescribePickup calls it before
    // returning.
    DescribePickup(c, "cheie", &TakeKey::cheie, "Key", &TakeKey::Key, [&] {
        c.Field("KeyBook", &TakeKey::KeyBook).Sets("Cheie");
        c.Field("PickSound", &TakeKey::PickSound);
        c.Field("KeySound", &TakeKey::KeySound);
    });
}

GLOAM_SCRIPT(TakeKeyEye) {
    DescribePickup(c, "cheie", &TakeKeyEye::cheie, "Key", &TakeKeyEye::Key, [&] {
        c.Field("Keys", &TakeKeyEye::Keys).Sets("Cheie");
        c.Field("HandEye", &TakeKeyEye::HandEye);
        c.Field("PickSound", &TakeKeyEye::PickSound);
        c.Field("KeySound", &TakeKeyEye::KeySound);
    });
}

GLOAM_SCRIPT(TakeBook) {
    DescribePickup(c, "cheie", &TakeBook::cheie, "Key", &TakeBook::Key, [&] {
        c.Field("KeyBook", &TakeBook::KeyBook).Sets("Cheie");
        c.Field("Sound", &TakeBook::Sound);
        c.Field("PickSound", &TakeBook::PickSound);
    });
}

GLOAM_SCRIPT(TakeAxe) {
    DescribePickup(c, "axe", &TakeAxe::axe, "Axe", &TakeAxe::Axe,
                   [&] { c.Field("PickSound", &TakeAxe::PickSound); });
}

GLOAM_SCRIPT(TakeHammer) {
    DescribePickup(c, "hammer", &TakeHammer::hammer, "Hammer", &TakeHammer::Hammer, [&] {
        c.Field("PickSound", &TakeHammer::PickSound);
        c.Field("Pick", &TakeHammer::Pick);
    });
}

}  // namespace gloam::game
