/*
 * Runs two kinds of chest from their panel buttons. The empty kind is split over two scripts on
 * one object: ChestEmpty shows and hides the panel with the zone, while Chest takes the press and
 * removes both panel and object. ChestFull stays in the level and records its opening in the
 * shared Open, which blocks later presses.
 */
#include "game/puzzles/chests.h"

#include "game/state/zones.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace gloam::game {

// ---- ChestEmpty ------------------------------------------------------------

void ChestEmpty::OnZoneStay(Collider& other) {
    zones::ShowForPlayer(other, Canvas);
}

void ChestEmpty::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
}

GLOAM_SCRIPT(ChestEmpty) {
    c.Field("Canvas", &ChestEmpty::Canvas);
}

// ---- Chest -----------------------------------------------------------------

void Chest::OnFrame() {
    isTrigger = false;
}

void Chest::CufarButtonPressed() {
    if (isTrigger) return;
    if (Animator* empty = EmptyText.TryGet()) empty->SetTrigger("Empty");
    Cufar->Play("AOpen");
    isTrigger = true;
    // Needs a ChestEmpty on the same object: the panel is known only to that script.
    Destroy(Object().Find<ChestEmpty>()->Canvas);
    Destroy(&Object());  // with both scripts and the zone, at the end of the frame
    SetEnabled(false);
    ChestSound->Play();
}

GLOAM_SCRIPT(Chest) {
    c.Field("Cufar", &Chest::Cufar).Plays("AOpen");
    c.Field("ChestSound", &Chest::ChestSound);
    c.Field("isTrigger", &Chest::isTrigger);
    c.Field("EmptyText", &Chest::EmptyText).Sets("Empty");
    c.Handler("CufarButtonPressed", &Chest::CufarButtonPressed);
}

// ---- ChestFull -------------------------------------------------------------

void ChestFull::OnCreate() {
    // Open belongs to the class, not to one chest, so a value left from an earlier level would
    // keep this chest shut.
    Open = 0;
}

void ChestFull::OnFrame() {
    isTrigger = false;
}

// Opens once per level: only while closed, and once per frame.
void ChestFull::CufarButtonPressed() {
    if (Open != 0 || isTrigger) return;
    Cufar->Play("AOpen");
    Open += 1;
    isTrigger = true;
    ChestSound->Play();
    // Only the drawing of the hint stops; its object stays active.
    Hint->Find<MeshDrawer>()->SetEnabled(false);
}

GLOAM_SCRIPT(ChestFull) {
    c.Field("Cufar", &ChestFull::Cufar).Plays("AOpen");
    c.Field("ChestSound", &ChestFull::ChestSound);
    c.Field("Hint", &ChestFull::Hint);
    c.Field("isTrigger", &ChestFull::isTrigger);
    c.Handler("CufarButtonPressed", &ChestFull::CufarButtonPressed);
    c.Shared("Open", &ChestFull::Open);
}

}  // namespace gloam::game
