/*
 * Opens doors when the matching held flag is set and otherwise triggers a refusal message. The
 * four locked doors share one press sequence in LockedDoor and supply their key flag, and where
 * needed a collider to switch off, through virtual methods. The Usa door has its own sequence and
 * a different flag. In both, the press sets Open and the zone stay handler passes it on to settle
 * the panel.
 */
#include "game/puzzles/doors.h"

#include "game/puzzles/pickups.h"
#include "game/state/shared_flags.h"
#include "game/state/zones.h"
#include "platform/registry.h"

namespace gloam::game {

// ---- locked doors ----------------------------------------------------------

void LockedDoor::OnCreate() {
    Open = false;
}

// The panel goes at the next zone stay after opening, not in the press.
void LockedDoor::OnZoneStay(Collider& other) {
    zones::DoorStay(Open, other, Canvas);
}

void LockedDoor::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
}

void LockedDoor::OnButtonPress() {
    // HeldKey returns a reference to the pickup's static flag, so clearing it below empties the
    // player's hand for all doors.
    bool& key = HeldKey();
    if (!key) {
        // Nothing has changed yet at this point, so the player can fetch a key and press again.
        CanvasKey->SetTrigger("Cheie");
        return;
    }
    Hand->SetActive(false);
    Door->Play("Scene");
    Open = true;
    key = false;  // the key is used up
    // Doors without a blocking collider inherit the empty version, so this call does nothing for
    // them.
    LetThrough();
    DoorSound->Play();
}

bool& OpenDoor::HeldKey() {
    // Set by TakeKey's press. OpenDoorBack uses the same flag, so one key opens one door of either
    // kind.
    return TakeKey::Key;
}

bool& OpenDoorBack::HeldKey() {
    return TakeKey::Key;
}
void OpenDoorBack::LetThrough() {
    // Switches off the collider component alone; the object that carries it stays in the scene.
    Col->Find<BoxCollider>()->SetEnabled(false);
}

bool& OpenDoorEye::HeldKey() {
    // Separate from TakeKey::Key, so an ordinary key does not open this door.
    return TakeKeyEye::Key;
}

bool& OpenDoorBackEye::HeldKey() {
    return TakeKeyEye::Key;
}
void OpenDoorBackEye::LetThrough() {
    Col->Find<BoxCollider>()->SetEnabled(false);
}

// Shared LockedDoor fields are registered again for each concrete door, so a new base field needs
// a line in all four blocks.
GLOAM_SCRIPT(OpenDoor) {
    c.Field("CanvasKey", &OpenDoor::CanvasKey).Sets("Cheie");
    c.Field("Canvas", &OpenDoor::Canvas);
    c.Field("Hand", &OpenDoor::Hand);
    c.Field("Door", &OpenDoor::Door).Plays("Scene");
    c.Field("DoorSound", &OpenDoor::DoorSound);
    c.Field("Open", &OpenDoor::Open);
    c.Handler("OnButtonPress", &OpenDoor::OnButtonPress);
}

GLOAM_SCRIPT(OpenDoorBack) {
    c.Field("CanvasKey", &OpenDoorBack::CanvasKey).Sets("Cheie");
    c.Field("Canvas", &OpenDoorBack::Canvas);
    c.Field("Hand", &OpenDoorBack::Hand);
    c.Field("Door", &OpenDoorBack::Door).Plays("Scene");
    c.Field("Col", &OpenDoorBack::Col);
    c.Field("DoorSound", &OpenDoorBack::DoorSound);
    c.Field("Open", &OpenDoorBack::Open);
    c.Handler("OnButtonPress", &OpenDoorBack::OnButtonPress);
}

GLOAM_SCRIPT(OpenDoorEye) {
    c.Field("CanvasKey", &OpenDoorEye::CanvasKey).Sets("Cheie");
    c.Field("Canvas", &OpenDoorEye::Canvas);
    c.Field("Hand", &OpenDoorEye::Hand);
    c.Field("Door", &OpenDoorEye::Door).Plays("Scene");
    c.Field("DoorSound", &OpenDoorEye::DoorSound);
    c.Field("Open", &OpenDoorEye::Open);
    c.Handler("OnButtonPress", &OpenDoorEye::OnButtonPress);
}

GLOAM_SCRIPT(OpenDoorBackEye) {
    c.Field("CanvasKey", &OpenDoorBackEye::CanvasKey).Sets("Cheie");
    c.Field("Canvas", &OpenDoorBackEye::Canvas);
    c.Field("Hand", &OpenDoorBackEye::Hand);
    c.Field("Door", &OpenDoorBackEye::Door).Plays("Scene");
    c.Field("Col", &OpenDoorBackEye::Col);
    c.Field("DoorSound", &OpenDoorBackEye::DoorSound);
    c.Field("Open", &OpenDoorBackEye::Open);
    c.Handler("OnButtonPress", &OpenDoorBackEye::OnButtonPress);
}

// ---- Usa -------------------------------------------------------------------

void Usa::OnCreate() {
    Open = false;
}

void Usa::OnZoneStay(Collider&) {
    zones::UsedFlagStay(Open, canvas);
}

void Usa::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void Usa::OnButtonDoorPress() {
    // TakeBook's press sets this flag along with its own Key.
    if (!UnlockLevel3Shared::Cheie) {
        cheie->SetTrigger("Cheie");
        return;
    }
    usa->Play("Scene");
    HandKey->SetActive(false);
    Open = true;
    // The way is free as soon as the clip starts, not when it ends.
    Usa2->Find<BoxCollider>()->SetEnabled(false);
    DoorSound->Play();
}

GLOAM_SCRIPT(Usa) {
    c.Field("usa", &Usa::usa).Plays("Scene");
    c.Field("HandKey", &Usa::HandKey);
    c.Field("cheie", &Usa::cheie).Sets("Cheie");
    c.Field("canvas", &Usa::canvas);
    c.Field("Usa2", &Usa::Usa2);
    c.Field("DoorSound", &Usa::DoorSound);
    c.Private("Open", &Usa::Open);
    c.Handler("OnButtonDoorPress", &Usa::OnButtonDoorPress);
}

}  // namespace gloam::game
