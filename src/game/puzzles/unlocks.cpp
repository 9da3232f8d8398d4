/*
 * Drives a lever that reveals a door and a key that is taken from a chest. The zone handlers show
 * or hide button panels according to class-wide flags, and a button press plays the effects and
 * moves those flags on. The flags outlive a level, so OnCreate puts them back before play.
 */
#include "game/puzzles/unlocks.h"

#include "game/state/zones.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace gloam::game {

// ---- UnlockLevel1 ----------------------------------------------------------

void UnlockLevel1::OnCreate() {
    // isPressed survives a level load; left true, it would keep the lever's panel hidden when the
    // level is played again.
    isPressed = false;
}

void UnlockLevel1::OnZoneStay(Collider&) {
    zones::UsedFlagStay(isPressed, canvas);
}

void UnlockLevel1::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

// Leaves canvas alone: the next zone stay sees isPressed set and hides it through UsedFlagStay.
void UnlockLevel1::PortalButtonPressed() {
    Maner->Play("Scene");
    zones::Show(Door);
    isPressed = true;
    LeverSound->Play();
    Hint->Find<MeshDrawer>()->SetEnabled(false);
}

// ---- UnlockLevel3 ----------------------------------------------------------

void UnlockLevel3::OnCreate() {
    isActive = true;
    // With Open left at 2 from an earlier play of the level, ChestStateStay would show neither
    // panel.
    Cheie = false;
    ChestFullShared::Open = 0;
}

void UnlockLevel3::OnZoneStay(Collider&) {
    zones::ChestStateStay(ChestFullShared::Open, Cheie, canvas, canvaskey);
}

void UnlockLevel3::OnZoneExit(Collider&) {
    zones::Hide(canvas);
    zones::Hide(canvaskey);
}

void UnlockLevel3::OnButtonPress() {
    zones::Hide(key);
    zones::Show(HandKey);
    Cheie = true;
    ChestSound->PlayOneShot(Pick, 2);
    Hint->Find<MeshDrawer>()->SetEnabled(false);
    // Normally 1 to 2: the key is taken and neither panel shows again.
    ++ChestFullShared::Open;
    // Once Open is 2, ChestStateStay touches no panel, so canvaskey has to be hidden here.
    zones::Hide(canvaskey);
}

// ---- registration ----------------------------------------------------------

GLOAM_SCRIPT(UnlockLevel1) {
    c.Field("Door", &UnlockLevel1::Door);
    c.Field("Maner", &UnlockLevel1::Maner).Plays("Scene");
    c.Field("canvas", &UnlockLevel1::canvas);
    c.Field("LeverSound", &UnlockLevel1::LeverSound);
    c.Field("Hint", &UnlockLevel1::Hint);
    c.Handler("PortalButtonPressed", &UnlockLevel1::PortalButtonPressed);
    c.Shared("isPressed", &UnlockLevel1::isPressed);
}

GLOAM_SCRIPT(UnlockLevel3) {
    c.Field("canvas", &UnlockLevel3::canvas);
    c.Field("canvaskey", &UnlockLevel3::canvaskey);
    c.Field("key", &UnlockLevel3::key);
    c.Field("HandKey", &UnlockLevel3::HandKey);
    c.Field("isActive", &UnlockLevel3::isActive);
    c.Field("ChestSound", &UnlockLevel3::ChestSound);
    c.Field("Pick", &UnlockLevel3::Pick);
    c.Field("Hint", &UnlockLevel3::Hint);
    c.Handler("OnButtonPress", &UnlockLevel3::OnButtonPress);
    c.Shared("Cheie", &UnlockLevel3::Cheie);
}

}  // namespace gloam::game
