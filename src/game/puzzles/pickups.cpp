/*
 * Lets the player take a key, an eye-door key, a book, an axe or a hammer. A press records the
 * item in a static flag, and the zone stay handler passes that flag and a callback to a common
 * helper, so the models are swapped by Hands and not by the press. Doors read the key flags and
 * clear them on use. The ordinary key and the book refuse each other, and the eye-door key refuses
 * a hand that shows an eye.
 */
#include "game/puzzles/pickups.h"

#include "game/state/zones.h"
#include "platform/registry.h"

namespace gloam::game {

// ---- TakeKey ---------------------------------------------------------------

void TakeKey::OnCreate() {
    // The flag is static and outlives the script, so a key held earlier would otherwise still
    // count as held.
    Key = false;
}

void TakeKey::OnZoneStay(Collider& other) {
    // Hands is passed as a callback, so the helper decides when the swap runs; the capture of this
    // ties it to the life of this script.
    zones::PickupStay(other, Key, canvas, [this] { Hands(); });
}

void TakeKey::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void TakeKey::Hands() {
    Hand->SetActive(true);
    // The lying key is deactivated, not destroyed, so its object remains in the scene.
    cheie->SetActive(false);
    zones::Hide(canvas);
}

void TakeKey::OnButtonPress() {
    // A book and an ordinary key never share the hand.
    if (TakeBook::Key) {
        // Returning here leaves Key false and plays no pickup sound, so the key stays where it
        // lies.
        KeyBook->SetTrigger("Cheie");
        return;
    }
    PickSound->PlayOneShot(KeySound, 2.5f);
    // OpenDoor and OpenDoorBack accept this flag and set it back to false when they open, after
    // which the book can be taken again.
    Key = true;
}

GLOAM_SCRIPT(TakeKey) {
    c.Field("canvas", &TakeKey::canvas);
    c.Field("Hand", &TakeKey::Hand);
    c.Field("cheie", &TakeKey::cheie);
    c.Field("KeyBook", &TakeKey::KeyBook).Sets("Cheie");
    c.Field("PickSound", &TakeKey::PickSound);
    c.Field("KeySound", &TakeKey::KeySound);
    c.Handler("OnButtonPress", &TakeKey::OnButtonPress);
    c.Shared("Key", &TakeKey::Key);
}

// ---- TakeKeyEye ------------------------------------------------------------

void TakeKeyEye::OnCreate() {
    Key = false;
}

void TakeKeyEye::OnZoneStay(Collider& other) {
    zones::PickupStay(other, Key, canvas, [this] { Hands(); });
}

void TakeKeyEye::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void TakeKeyEye::Hands() {
    Hand->SetActive(true);
    cheie->SetActive(false);
    zones::Hide(canvas);
}

void TakeKeyEye::OnButtonPress() {
    // The hand that shows an eye has no room for the key.
    if (HandEye->ActiveInScene()) {
        // The test looks at what the hand shows in the scene, not at a count of eyes.
        Keys->SetTrigger("Cheie");
        return;
    }
    // This flag is apart from TakeKey::Key, so holding one kind of key does not block taking the
    // other.
    Key = true;
    PickSound->PlayOneShot(KeySound, 2.5f);
}

GLOAM_SCRIPT(TakeKeyEye) {
    c.Field("canvas", &TakeKeyEye::canvas);
    c.Field("Hand", &TakeKeyEye::Hand);
    c.Field("cheie", &TakeKeyEye::cheie);
    c.Field("Keys", &TakeKeyEye::Keys).Sets("Cheie");
    c.Field("HandEye", &TakeKeyEye::HandEye);
    c.Field("PickSound", &TakeKeyEye::PickSound);
    c.Field("KeySound", &TakeKeyEye::KeySound);
    c.Handler("OnButtonPress", &TakeKeyEye::OnButtonPress);
    c.Shared("Key", &TakeKeyEye::Key);
}

// ---- TakeBook --------------------------------------------------------------

void TakeBook::OnCreate() {
    Key = false;
}

void TakeBook::OnZoneStay(Collider& other) {
    zones::PickupStay(other, Key, canvas, [this] { Hands(); });
}

void TakeBook::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void TakeBook::Hands() {
    Hand->SetActive(true);
    cheie->SetActive(false);
    zones::Hide(canvas);
}

void TakeBook::OnButtonPress() {
    // The mirror of the test in TakeKey's press; both are needed, or the order of pickup would
    // decide whether the two can be held together.
    if (TakeKey::Key) {
        KeyBook->SetTrigger("Cheie");
        return;
    }
    // Two flags with different readers: Key makes TakeKey refuse, while the one below lets doors
    // accept the book.
    Key = true;
    UnlockLevel3Shared::Cheie = true;  // the bookshelves and the Usa door take the book
    Sound->PlayOneShot(PickSound, 2.5f);
}

GLOAM_SCRIPT(TakeBook) {
    c.Field("canvas", &TakeBook::canvas);
    c.Field("Hand", &TakeBook::Hand);
    c.Field("cheie", &TakeBook::cheie);
    c.Field("KeyBook", &TakeBook::KeyBook).Sets("Cheie");
    c.Field("Sound", &TakeBook::Sound);
    c.Field("PickSound", &TakeBook::PickSound);
    c.Handler("OnButtonPress", &TakeBook::OnButtonPress);
    c.Shared("Key", &TakeBook::Key);
}

// ---- TakeAxe ---------------------------------------------------------------

void TakeAxe::OnCreate() {
    Axe = false;
    PickSound->SetVolume(2);
}

void TakeAxe::OnZoneStay(Collider& other) {
    // The same flow as the keys, with Axe as the flag that the press sets.
    zones::PickupStay(other, Axe, canvas, [this] { Hands(); });
}

void TakeAxe::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

// The axe sounds when it reaches the hand, not at the press.
void TakeAxe::Hands() {
    Hand->SetActive(true);
    axe->SetActive(false);
    zones::Hide(canvas);
    PickSound->Play();
}

void TakeAxe::OnButtonPress() {
    // No other held item is checked, so the axe can be taken whatever the hand holds.
    Axe = true;
}

GLOAM_SCRIPT(TakeAxe) {
    c.Field("canvas", &TakeAxe::canvas);
    c.Field("Hand", &TakeAxe::Hand);
    c.Field("axe", &TakeAxe::axe);
    c.Field("PickSound", &TakeAxe::PickSound);
    c.Handler("OnButtonPress", &TakeAxe::OnButtonPress);
    c.Shared("Axe", &TakeAxe::Axe);
}

// ---- TakeHammer ------------------------------------------------------------

void TakeHammer::OnCreate() {
    Hammer = false;
}

void TakeHammer::OnZoneStay(Collider& other) {
    zones::PickupStay(other, Hammer, canvas, [this] { Hands(); });
}

void TakeHammer::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void TakeHammer::Hands() {
    Hand->SetActive(true);
    hammer->SetActive(false);
    zones::Hide(canvas);
}

void TakeHammer::OnButtonPress() {
    Hammer = true;
    // The hammer sounds at the press, before its model reaches the hand; the axe does the
    // opposite.
    PickSound->PlayOneShot(Pick, 2.0f);
}

GLOAM_SCRIPT(TakeHammer) {
    c.Field("canvas", &TakeHammer::canvas);
    c.Field("Hand", &TakeHammer::Hand);
    c.Field("hammer", &TakeHammer::hammer);
    c.Field("PickSound", &TakeHammer::PickSound);
    c.Field("Pick", &TakeHammer::Pick);
    c.Handler("OnButtonPress", &TakeHammer::OnButtonPress);
    // The registered address is the class's static flag, so it does not depend on a particular
    // hammer object.
    c.Shared("Hammer", &TakeHammer::Hammer);
}

}  // namespace gloam::game
