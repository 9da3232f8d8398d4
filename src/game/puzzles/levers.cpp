/*
 * Handles a group of levers that work together and a statue lever that works alone. Group levers
 * share a static count: the first three pulls remove their lever, and the fourth opens the
 * wardrobe and resets the count. The statue lever does all its work in one press and leaves its
 * panel to the zone stay handler.
 */
#include "game/puzzles/levers.h"

#include "game/state/zones.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace gloam::game {

// ---- Lever -----------------------------------------------------------------

void Lever::OnCreate() {
    // The count is shared, so creating any lever restarts the sequence for the whole group.
    LeverCount = 0;
}

void Lever::OnZoneEnter(Collider& other) {
    if (zones::IsPlayer(other) && LeverCount <= 4) zones::Show(canvas);
}

void Lever::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void Lever::OnButtonPress() {
    // Pulls at counts 0, 1 and 2 take this branch and leave 1, 2 and 3, so the fourth pull finds
    // 3.
    if (LeverCount != 3) {
        Levers->Play("Scene");
        LeverSound->Play();
        ++LeverCount;
        Destroy(canvas);
        // Removing the lever keeps one lever from being pulled twice to advance the count.
        Destroy(&Object());
        Hint->Find<MeshDrawer>()->SetEnabled(false);
        return;
    }
    // The fourth pull, on whichever lever is left, opens the wardrobe; that
    // lever stays in the scene.
    SomeText->SetTrigger("Book");
    Levers->Play("Scene");
    Wardrobe->Play("Scene");
    Destroy(canvas);
    Sound->Play();
    LeverSound->Play();
    Hint->Find<MeshDrawer>()->SetEnabled(false);
    // The door hint stays visible through the first three pulls and goes with the wardrobe
    // opening.
    HintDoor->Find<MeshDrawer>()->SetEnabled(false);
    LeverCount = 0;
}

// ---- LeverStatue -----------------------------------------------------------

void LeverStatue::OnCreate() {
    isPressed = false;
}

void LeverStatue::OnZoneStay(Collider&) {
    // The press does not touch the panel; it sets isPressed, which this call hands on together
    // with the panel.
    zones::UsedFlagStay(isPressed, canvas);
}

void LeverStatue::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void LeverStatue::PortalButtonPressed() {
    Maner->Play("Scene");
    isPressed = true;
    Statue->Play("Scene");
    DoorSound->Play();
    // Both sounds go through the same source: its own clip first, then the statue's clip as a
    // one-shot.
    DoorSound->PlayOneShot(StatueSound, 1);
    Hint->Find<MeshDrawer>()->SetEnabled(false);
    for (const Ref<GameObject>& h : HintDoor) h->Find<MeshDrawer>()->SetEnabled(false);
}

// ---- registration ----------------------------------------------------------

GLOAM_SCRIPT(Lever) {
    c.Field("canvas", &Lever::canvas);
    c.Field("Levers", &Lever::Levers).Plays("Scene");
    c.Field("Wardrobe", &Lever::Wardrobe).Plays("Scene");
    c.Field("Sound", &Lever::Sound);
    c.Field("LeverSound", &Lever::LeverSound);
    c.Field("Hint", &Lever::Hint);
    c.Field("HintDoor", &Lever::HintDoor);
    c.Field("SomeText", &Lever::SomeText).Sets("Book");
    c.Handler("OnButtonPress", &Lever::OnButtonPress);
    // The count comes through an accessor here, while the other shared flags are named through
    // their own class.
    c.Shared("LeverCount", &SharedFlagsAccess::LeverCount());
}

GLOAM_SCRIPT(LeverStatue) {
    c.Field("Maner", &LeverStatue::Maner).Plays("Scene");
    c.Field("canvas", &LeverStatue::canvas);
    c.Field("Statue", &LeverStatue::Statue).Plays("Scene");
    c.Field("DoorSound", &LeverStatue::DoorSound);
    c.Field("StatueSound", &LeverStatue::StatueSound);
    c.Field("Hint", &LeverStatue::Hint);
    c.Field("HintDoor", &LeverStatue::HintDoor);
    c.Handler("PortalButtonPressed", &LeverStatue::PortalButtonPressed);
    c.Shared("isPressed", &LeverStatue::isPressed);
}

}  // namespace gloam::game
