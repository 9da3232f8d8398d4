/*
 * Runs two kinds of lever, each worked by a button press while a zone shows or hides its panel. A
 * Lever press reads the shared count to choose between an ordinary pull and the one that opens the
 * wardrobe. A LeverStatue remembers the player from its zone stays, and its press uses that
 * player's position and facing to put into words where the statue stands. The registration blocks
 * at the end bind the fields, handlers and flags to their names.
 */
#include "game/puzzles/levers.h"

#include <cmath>
#include <string>

#include "game/state/zones.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gloam::game {

// ---- Lever -----------------------------------------------------------------

void Lever::OnCreate() {
    // Each lever created zeroes the count for the whole set, so one created between pulls would
    // discard the pulls made so far.
    LeverCount = 0;
}

void Lever::OnZoneEnter(Collider& other) {
    if (zones::IsPlayer(other) && LeverCount <= 4) zones::Show(canvas);
}

void Lever::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void Lever::OnButtonPress() {
    // Counts 0, 1 and 2 take this branch and leave 1, 2 and 3; the next press finds 3, falls
    // through to the wardrobe and sets the count back to 0.
    if (LeverCount != 3) {
        Levers->Play("Scene");
        LeverSound->Play();
        ++LeverCount;
        Destroy(canvas);
        Destroy(&Object());
        // Hint is a member read after this object was passed to Destroy, so the order relies on
        // the object staying usable until the method returns.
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
    HintDoor->Find<MeshDrawer>()->SetEnabled(false);
    LeverCount = 0;
}

// ---- LeverStatue -----------------------------------------------------------

void LeverStatue::OnCreate() {
    isPressed = false;
}

void LeverStatue::OnZoneStay(Collider& other) {
    // Leaving the zone does not clear the player, so the note can still be worded if the press
    // comes after the exit.
    if (zones::IsPlayer(other)) player = Ref<GameObject>(&other.Object());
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
    DoorSound->PlayOneShot(StatueSound, 1);
    // The statue's position is read in the same call that starts its clip, without waiting for the
    // clip to end.
    TellWhereTheStatueMoved();
    Hint->Find<MeshDrawer>()->SetEnabled(false);
    for (const Ref<GameObject>& h : HintDoor) h->Find<MeshDrawer>()->SetEnabled(false);
}

namespace {

// Where `to` lies for someone at `from` looking along `facing`, in words.
std::string DirectionWords(Vec3 from, Quat facing, Vec3 to) {
    Vec3 d = to - from;
    // Undoing the facing turns the world offset into the player's own frame, where x is to the
    // right and z is ahead.
    Vec3 local = facing.Normalized().Inverse() * d;
    float along = std::sqrt(local.x * local.x + local.z * local.z);
    // Height is left out of the distance, so a statue straight overhead also counts as beside the
    // player. Testing this first keeps the angle from being taken of a near-zero offset.
    if (along < 3) return "right beside you";
    // With x before z, 0 is straight ahead and positive is right: a local offset of (3, 0, 4) is 5
    // away at about 37 degrees, giving "ahead, to your right".
    float degrees = std::atan2(local.x, local.z) * kRadToDeg;
    const char* side = degrees > 0 ? "right" : "left";
    float a = std::fabs(degrees);
    // Each limit belongs to the next band, so exactly 25 already names a side. The two bands
    // without a side cover 0 and 180, where left and right mean nothing.
    if (a < 25) return "ahead of you";
    if (a < 70) return std::string("ahead, to your ") + side;
    if (a < 110) return std::string("to your ") + side;
    if (a < 155) return std::string("behind you, to your ") + side;
    return "behind you";
}

}  // namespace

void LeverStatue::TellWhereTheStatueMoved() {
    Animator* note = Note.TryGet();
    GameObject* who = player.TryGet();
    // The player is unset until a zone stay has seen one; without a note, a player or a live
    // statue the message is skipped and the rest of the press stands.
    if (!note || !who || !Statue.IsAlive()) return;
    std::string where =
        DirectionWords(who->Position(), who->Rotation(), Statue->Object().Position());
    // The label is optional: without it the trigger below still fires, with whatever text the note
    // has.
    if (TextLabel* text = note->Object().Find<TextLabel>().TryGet())
        text->SetText("Stone grinds " + where + ": something heavy has moved.");
    note->SetTrigger("Note");
}

// ---- registration ----------------------------------------------------------

GLOAM_SCRIPT(Lever) {
    c.Field("canvas", &Lever::canvas);
    // The clip name here repeats the one OnButtonPress plays, so the two must change together.
    c.Field("Levers", &Lever::Levers).Plays("Scene");
    c.Field("Wardrobe", &Lever::Wardrobe).Plays("Scene");
    c.Field("Sound", &Lever::Sound);
    c.Field("LeverSound", &Lever::LeverSound);
    c.Field("Hint", &Lever::Hint);
    c.Field("HintDoor", &Lever::HintDoor);
    c.Field("SomeText", &Lever::SomeText).Sets("Book");
    c.Handler("OnButtonPress", &Lever::OnButtonPress);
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
    c.Field("Note", &LeverStatue::Note).Sets("Note");
    c.Handler("PortalButtonPressed", &LeverStatue::PortalButtonPressed);
    c.Shared("isPressed", &LeverStatue::isPressed);
}

}  // namespace gloam::game
