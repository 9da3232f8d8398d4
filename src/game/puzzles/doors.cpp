#include "game/puzzles/doors.h"

#include "game/puzzles/pickups.h"
#include "game/state/shared_flags.h"
#include "game/state/zones.h"
#include "platform/registry.h"

namespace gloam::game {

// The panel goes at the next zone stay after opening, not in the press.

// ---- OpenDoor --------------------------------------------------------------

void OpenDoor::OnCreate() { Open = false; }

void OpenDoor::OnZoneStay(Collider& other) { zones::DoorStay(Open, other, Canvas); }

void OpenDoor::OnZoneExit(Collider&) { zones::Hide(Canvas); }

void OpenDoor::OnButtonPress() {
    if (!TakeKey::Key) {
        CanvasKey->SetTrigger("Cheie");
        return;
    }
    Hand->SetActive(false);
    Door->Play("Scene");
    Open = true;
    TakeKey::Key = false;  // the key is used up
    DoorSound->Play();
}

GLOAM_SCRIPT(OpenDoor) {
    c.Field("CanvasKey", &OpenDoor::CanvasKey);
    c.Field("Canvas", &OpenDoor::Canvas);
    c.Field("Hand", &OpenDoor::Hand);
    c.Field("Door", &OpenDoor::Door);
    c.Field("DoorSound", &OpenDoor::DoorSound);
    c.Field("Open", &OpenDoor::Open);
    c.Handler("OnButtonPress", &OpenDoor::OnButtonPress);
}

// ---- OpenDoorBack ----------------------------------------------------------

void OpenDoorBack::OnCreate() { Open = false; }

void OpenDoorBack::OnZoneStay(Collider& other) { zones::DoorStay(Open, other, Canvas); }

void OpenDoorBack::OnZoneExit(Collider&) { zones::Hide(Canvas); }

void OpenDoorBack::OnButtonPress() {
    if (!TakeKey::Key) {
        CanvasKey->SetTrigger("Cheie");
        return;
    }
    Hand->SetActive(false);
    Door->Play("Scene");
    Open = true;
    TakeKey::Key = false;
    Col->Find<BoxCollider>()->SetEnabled(false);
    DoorSound->Play();
}

GLOAM_SCRIPT(OpenDoorBack) {
    c.Field("CanvasKey", &OpenDoorBack::CanvasKey);
    c.Field("Canvas", &OpenDoorBack::Canvas);
    c.Field("Hand", &OpenDoorBack::Hand);
    c.Field("Door", &OpenDoorBack::Door);
    c.Field("Col", &OpenDoorBack::Col);
    c.Field("DoorSound", &OpenDoorBack::DoorSound);
    c.Field("Open", &OpenDoorBack::Open);
    c.Handler("OnButtonPress", &OpenDoorBack::OnButtonPress);
}

// ---- OpenDoorEye -----------------------------------------------------------

void OpenDoorEye::OnCreate() { Open = false; }

void OpenDoorEye::OnZoneStay(Collider& other) { zones::DoorStay(Open, other, Canvas); }

void OpenDoorEye::OnZoneExit(Collider&) { zones::Hide(Canvas); }

void OpenDoorEye::OnButtonPress() {
    if (!TakeKeyEye::Key) {
        CanvasKey->SetTrigger("Cheie");
        return;
    }
    Hand->SetActive(false);
    Door->Play("Scene");
    Open = true;
    TakeKeyEye::Key = false;
    DoorSound->Play();
}

GLOAM_SCRIPT(OpenDoorEye) {
    c.Field("CanvasKey", &OpenDoorEye::CanvasKey);
    c.Field("Canvas", &OpenDoorEye::Canvas);
    c.Field("Hand", &OpenDoorEye::Hand);
    c.Field("Door", &OpenDoorEye::Door);
    c.Field("DoorSound", &OpenDoorEye::DoorSound);
    c.Field("Open", &OpenDoorEye::Open);
    c.Handler("OnButtonPress", &OpenDoorEye::OnButtonPress);
}

// ---- OpenDoorBackEye -------------------------------------------------------

void OpenDoorBackEye::OnCreate() { Open = false; }

void OpenDoorBackEye::OnZoneStay(Collider& other) { zones::DoorStay(Open, other, Canvas); }

void OpenDoorBackEye::OnZoneExit(Collider&) { zones::Hide(Canvas); }

void OpenDoorBackEye::OnButtonPress() {
    if (!TakeKeyEye::Key) {
        CanvasKey->SetTrigger("Cheie");
        return;
    }
    Hand->SetActive(false);
    Door->Play("Scene");
    Open = true;
    TakeKeyEye::Key = false;
    Col->Find<BoxCollider>()->SetEnabled(false);
    DoorSound->Play();
}

GLOAM_SCRIPT(OpenDoorBackEye) {
    c.Field("CanvasKey", &OpenDoorBackEye::CanvasKey);
    c.Field("Canvas", &OpenDoorBackEye::Canvas);
    c.Field("Hand", &OpenDoorBackEye::Hand);
    c.Field("Door", &OpenDoorBackEye::Door);
    c.Field("Col", &OpenDoorBackEye::Col);
    c.Field("DoorSound", &OpenDoorBackEye::DoorSound);
    c.Field("Open", &OpenDoorBackEye::Open);
    c.Handler("OnButtonPress", &OpenDoorBackEye::OnButtonPress);
}

// ---- Usa -------------------------------------------------------------------

void Usa::OnCreate() { Open = false; }

void Usa::OnZoneStay(Collider&) { zones::UsedFlagStay(Open, canvas); }

void Usa::OnZoneExit(Collider&) { zones::Hide(canvas); }

void Usa::OnButtonDoorPress() {
    if (!UnlockLevel3Shared::Cheie) {
        cheie->SetTrigger("Cheie");
        return;
    }
    usa->Play("Scene");
    HandKey->SetActive(false);
    Open = true;
    Usa2->Find<BoxCollider>()->SetEnabled(false);
    DoorSound->Play();
}

GLOAM_SCRIPT(Usa) {
    c.Field("usa", &Usa::usa);
    c.Field("HandKey", &Usa::HandKey);
    c.Field("cheie", &Usa::cheie);
    c.Field("canvas", &Usa::canvas);
    c.Field("Usa2", &Usa::Usa2);
    c.Field("DoorSound", &Usa::DoorSound);
    c.Private("Open", &Usa::Open);
    c.Handler("OnButtonDoorPress", &Usa::OnButtonDoorPress);
}

}  // namespace gloam::game
