/*
 * Runs doors that open with a held item and then stay open. The zone offers a panel while the door
 * is closed, and its button either refuses, with a message and a rattle, or opens the door. The
 * four locked doors share one press handler, which asks HeldKey for the flag to test and calls
 * LetThrough for what differs on opening. Usa has its own handler and tests the flag shared with
 * UnlockLevel3.
 */
#include "game/puzzles/doors.h"

#include "game/puzzles/pickups.h"
#include "game/state/shared_flags.h"
#include "game/state/zones.h"
#include "platform/registry.h"

namespace gloam::game {
namespace {

// A try at a door still locked: its handle rattles.
void RattleLocked(const Ref<SoundSource>& sound, bool open) {
    // An open door makes no rattle: its panel can stay up until the next zone stay, so a press may
    // still arrive after the key is used up.
    if (SoundSource* s = sound.TryGet(); s && !open) s->PlayOneShotNamed("door_locked");
}

}  // namespace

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
    // Must be a reference, so that clearing it below clears the shared flag itself. With
    // TakeKey::Key true, OpenDoor opens and sets it false, and an OpenDoorBack tried next is
    // refused until another key is taken.
    bool& key = HeldKey();
    if (!key) {
        CanvasKey->SetTrigger("Cheie");
        RattleLocked(DoorSound, Open);
        return;
    }
    Hand->SetActive(false);
    Door->Play("Scene");
    Open = true;
    key = false;  // the key is used up
    LetThrough();
    DoorSound->Play();
}

void BlockedDoor::LetThrough() {
    Col->Find<BoxCollider>()->SetEnabled(false);
}

bool& OpenDoor::HeldKey() {
    return TakeKey::Key;
}
bool& OpenDoorBack::HeldKey() {
    return TakeKey::Key;
}
bool& OpenDoorEye::HeldKey() {
    return TakeKeyEye::Key;
}
bool& OpenDoorBackEye::HeldKey() {
    return TakeKeyEye::Key;
}

// The four locked doors register one layout; the blocked ones add Col.
template <class C>
void DescribeLockedDoor(ClassBuilder<C>& c) {
    c.Field("CanvasKey", &LockedDoor::CanvasKey).Sets("Cheie");
    c.Field("Canvas", &LockedDoor::Canvas);
    c.Field("Hand", &LockedDoor::Hand);
    c.Field("Door", &LockedDoor::Door).Plays("Scene");
    // Settled at compile time for each class: OpenDoorBack and OpenDoorBackEye register Col,
    // OpenDoor and OpenDoorEye do not.
    if constexpr (std::is_base_of_v<BlockedDoor, C>) c.Field("Col", &BlockedDoor::Col);
    c.Field("DoorSound", &LockedDoor::DoorSound);
    c.Field("Open", &LockedDoor::Open);
    c.Handler("OnButtonPress", &LockedDoor::OnButtonPress);
}

GLOAM_SCRIPT(OpenDoor) {
    DescribeLockedDoor(c);
}
GLOAM_SCRIPT(OpenDoorBack) {
    DescribeLockedDoor(c);
}
GLOAM_SCRIPT(OpenDoorEye) {
    DescribeLockedDoor(c);
}
GLOAM_SCRIPT(OpenDoorBackEye) {
    DescribeLockedDoor(c);
}

// ---- Usa -------------------------------------------------------------------

void Usa::OnCreate() {
    Open = false;
}

void Usa::OnZoneStay(Collider&) {
    // Which collider is in the zone plays no part here; only Open is passed on.
    zones::UsedFlagStay(Open, canvas);
}

void Usa::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void Usa::OnButtonDoorPress() {
    if (!UnlockLevel3Shared::Cheie) {
        cheie->SetTrigger("Cheie");
        RattleLocked(DoorSound, Open);
        return;
    }
    usa->Play("Scene");
    HandKey->SetActive(false);
    Open = true;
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
