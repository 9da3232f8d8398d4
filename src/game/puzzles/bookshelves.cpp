/*
 * Handles the bookshelves that start a statue scene or open a door when their button is pressed.
 * Zone callbacks show and hide the button's panel, and PortalButtonPressed does the work. The
 * statue shelf and the two book doors first need the item recorded in UnlockLevel3Shared::Cheie
 * and spend it on success, while Bookshelfanim asks for none. The doors share their opening steps
 * in BookDoorShelf::OpenWithBook and differ in what they do afterwards.
 */
#include "game/puzzles/bookshelves.h"

#include "game/state/zones.h"
#include "platform/character.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace gloam::game {
namespace {

// The book or chest key the shelves take; false refuses with "Book".
bool HoldsShelfItem(const Ref<Animator>& canvasBook) {
    // A refusal is not silent: it also fires the trigger on the given animator, so call this once
    // per press and not as a plain query.
    if (UnlockLevel3Shared::Cheie) return true;
    canvasBook->SetTrigger("Book");
    return false;
}

// The player object must carry a CharacterController, as the result of Find is used directly.
void SetController(const Ref<GameObject>& player, bool on) {
    player->Find<CharacterController>()->SetEnabled(on);
}

}  // namespace

// ---- BookShelfStatue -------------------------------------------------------

void BookShelfStatue::OnCreate() {
    Statue->SetSpeed("Scene", 1);
    // The flag is registered with Shared and not with Field; clearing it here makes each newly
    // created shelf start as unused.
    isPressed = false;
}

void BookShelfStatue::OnZoneStay(Collider&) {
    zones::UsedFlagStay(isPressed, canvas);
}

void BookShelfStatue::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void BookShelfStatue::PortalButtonPressed() {
    // The check comes before any change, so a refused press leaves the book, the hand and the
    // flags as they were.
    if (!HoldsShelfItem(CanvasBook)) return;
    zones::Show(Book);
    zones::Hide(HandBook);
    Bookshelf->Play("Scene");
    StartSequence(Portal());
    isPressed = true;
    // The item is spent by clearing both flags; HoldsShelfItem then refuses until Cheie is set
    // again.
    UnlockLevel3Shared::Cheie = false;
    TakeBookShared::Key = false;
}

Sequence BookShelfStatue::Portal() {
    // The player is held still and placed before the statue; the hand rides
    // with the shaking camera.
    SetController(Player, false);
    // The controller is already off at this point, so it cannot move the player while the position
    // and angles are set and the scene plays.
    Player->SetLocalPosition({19, 1.13f, 9.74f});
    Player->SetLocalEulerAngles({0, 266, 0});
    GameObject& camera = cameraShake->Object();
    camera.SetLocalEulerAngles({-5, 0, 0});
    Hand->SetParent(Ref<GameObject>(camera));
    Statue->Play("Scene");
    StatueAudio->Play();
    co_await WaitSeconds(1);

    // The shake is started but not awaited, so the two seconds below run alongside it. With the
    // one second before, the player gets control back about three seconds after the press.
    StartSequence(cameraShake->Shake(1.5f, 2, 0.2f));
    co_await WaitSeconds(2);

    // The hand goes to the player, not back to where it was.
    Hand->SetParent(Player);
    SetController(Player, true);
}

// ---- the book doors --------------------------------------------------------

void BookDoorShelf::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

// Does the steps common to both doors and reports whether the door opened; on false the caller
// must stop. The isPressed flag and the door sound are left to the callers, which treat the flag
// differently.
bool BookDoorShelf::OpenWithBook() {
    if (!HoldsShelfItem(CanvasBook)) return false;
    zones::Show(Book);
    TakeBookShared::Key = false;
    zones::Hide(Hand);
    Maner->Play("Scene");
    Door->Play("Scene");
    UnlockLevel3Shared::Cheie = false;
    return true;
}

void BookshelfOpen::OnCreate() {
    // An item held when this shelf appears is dropped.
    UnlockLevel3Shared::Cheie = false;
    // Half speed applies to the door alone: a clip of two seconds would take four. Maner keeps its
    // own speed.
    Door->SetSpeed("Scene", 0.5f);
    isPressed = false;
}

void BookshelfOpen::OnZoneStay(Collider& other) {
    zones::ShowForPlayer(other, canvas);
}

void BookshelfOpen::PortalButtonPressed() {
    if (!OpenWithBook()) return;
    isPressed = false;
    // Opens once: the shelf's script and panel go at the end of the frame.
    Destroy(&Object());
    Destroy(canvas);
    // DoorSound is a member of the script just passed to Destroy; reading it here relies on the
    // removal waiting until the end of the frame.
    DoorSound->Play();
}

// Unlike BookshelfOpen, this leaves Cheie alone, so an item already held when the shelf appears
// can still be used.
void LVL5Bookshelf::OnCreate() {
    Door->SetSpeed("Scene", 0.5f);
    isPressed = false;
}

void LVL5Bookshelf::OnZoneStay(Collider&) {
    zones::UsedFlagStay(isPressed, canvas);
}

void LVL5Bookshelf::PortalButtonPressed() {
    if (!OpenWithBook()) return;
    // This shelf stays in the scene after use, so the flag has to tell OnZoneStay that it has been
    // used.
    isPressed = true;
    DoorSound->Play();
}

// ---- Bookshelfanim ---------------------------------------------------------

void Bookshelfanim::OnCreate() {
    isPressed = false;
}

void Bookshelfanim::OnZoneStay(Collider&) {
    zones::UsedFlagStay(isPressed, canvas);
}

void Bookshelfanim::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void Bookshelfanim::PortalButtonPressed() {
    Maner->Play("Scene");
    Door->Play("Scene");
    isPressed = true;
    LeverSound->Play();
    // Book is played here as a one-shot sound; in the other shelves that name is an object to be
    // shown.
    LeverSound->PlayOneShot(Book, 1);
    // Only the drawing is switched off; the Hint object itself stays active. It must have a
    // MeshDrawer.
    Hint->Find<MeshDrawer>()->SetEnabled(false);
}

// ---- registration ----------------------------------------------------------

GLOAM_SCRIPT(BookShelfStatue) {
    c.Field("canvas", &BookShelfStatue::canvas);
    c.Field("CanvasBook", &BookShelfStatue::CanvasBook).Sets("Book");
    c.Field("Statue", &BookShelfStatue::Statue).Plays("Scene");
    c.Field("Bookshelf", &BookShelfStatue::Bookshelf).Plays("Scene");
    c.Field("HandBook", &BookShelfStatue::HandBook);
    c.Field("Hand", &BookShelfStatue::Hand);
    c.Field("Book", &BookShelfStatue::Book);
    c.Field("Player", &BookShelfStatue::Player);
    c.Field("cameraShake", &BookShelfStatue::cameraShake);
    c.Field("StatueAudio", &BookShelfStatue::StatueAudio);
    c.Handler("PortalButtonPressed", &BookShelfStatue::PortalButtonPressed);
    c.Shared("isPressed", &BookShelfStatue::isPressed);
}

// The two book doors share one layout.
template <class S>
void DescribeBookDoor(ClassBuilder<S>& c) {
    c.Field("canvas", &BookDoorShelf::canvas);
    c.Field("Door", &BookDoorShelf::Door).Plays("Scene");
    c.Field("Maner", &BookDoorShelf::Maner).Plays("Scene");
    c.Field("Hand", &BookDoorShelf::Hand);
    c.Field("Book", &BookDoorShelf::Book);
    c.Field("CanvasBook", &BookDoorShelf::CanvasBook).Sets("Book");
    c.Field("DoorSound", &BookDoorShelf::DoorSound);
    // The handler and the flag are taken from S, so each door registers its own, while the fields
    // above come from the common base.
    c.Handler("PortalButtonPressed", &S::PortalButtonPressed);
    c.Shared("isPressed", &S::isPressed);
}

GLOAM_SCRIPT(BookshelfOpen) {
    DescribeBookDoor(c);
}
GLOAM_SCRIPT(LVL5Bookshelf) {
    DescribeBookDoor(c);
}

GLOAM_SCRIPT(Bookshelfanim) {
    c.Field("canvas", &Bookshelfanim::canvas);
    c.Field("Door", &Bookshelfanim::Door).Plays("Scene");
    c.Field("Maner", &Bookshelfanim::Maner).Plays("Scene");
    c.Field("LeverSound", &Bookshelfanim::LeverSound);
    c.Field("Book", &Bookshelfanim::Book);
    c.Field("Hint", &Bookshelfanim::Hint);
    c.Handler("PortalButtonPressed", &Bookshelfanim::PortalButtonPressed);
    c.Shared("isPressed", &Bookshelfanim::isPressed);
}

}  // namespace gloam::game
