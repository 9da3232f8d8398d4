/*
 * Turns button presses directly into item flags, a ghost scare or a message, keeping no state in
 * the scripts themselves. The item flags are static members of the pickup classes, so what is set
 * here is seen by the puzzles that test them.
 */
#include "game/puzzles/button_only.h"

#include "game/puzzles/pickups.h"
#include "game/state/shared_flags.h"
#include "platform/registry.h"

namespace gloam::game {

// ---- AxeWardrobe -----------------------------------------------------------

// The eye-door key is left alone: only its own pickup clears it.
void AxeWardrobe::OnCreate() {
    // Static flags outlive the objects that set them, so they are cleared here to start with these
    // items not held.
    TakeAxe::Axe = false;
    TakeBook::Key = false;
    TakeKey::Key = false;
    TakeHammer::Hammer = false;
}

void AxeWardrobe::OnButtonPressAxe() {
    // Sets its own flag and clears no other: pressing axe and then hammer leaves both held.
    TakeAxe::Axe = true;
}

void AxeWardrobe::OnButtonPressBook() {
    TakeBook::Key = true;
    // The bookshelves test this flag, not Key; without it they would refuse the book.
    UnlockLevel3Shared::Cheie = true;
}

void AxeWardrobe::OnButtonPressKey() {
    TakeKey::Key = true;
}

void AxeWardrobe::OnButtonPressHammer() {
    TakeHammer::Hammer = true;
}

void AxeWardrobe::OnButtonPressKeyEye() {
    TakeKeyEye::Key = true;
}

GLOAM_SCRIPT(AxeWardrobe) {
    c.Handler("OnButtonPressAxe", &AxeWardrobe::OnButtonPressAxe);
    c.Handler("OnButtonPressBook", &AxeWardrobe::OnButtonPressBook);
    c.Handler("OnButtonPressKey", &AxeWardrobe::OnButtonPressKey);
    c.Handler("OnButtonPressHammer", &AxeWardrobe::OnButtonPressHammer);
    c.Handler("OnButtonPressKeyEye", &AxeWardrobe::OnButtonPressKeyEye);
}

// ---- Wardrobe --------------------------------------------------------------

void Wardrobe::OnButtonPress() {
    // Played at a fifth of full volume.
    GhostAudio->PlayOneShot(ghostsound, 0.2f);
    ghost->Play("Ghost");
}

GLOAM_SCRIPT(Wardrobe) {
    c.Field("ghost", &Wardrobe::ghost).Plays("Ghost");
    c.Field("GhostAudio", &Wardrobe::GhostAudio);
    c.Field("ghostsound", &Wardrobe::ghostsound);
    c.Handler("OnButtonPress", &Wardrobe::OnButtonPress);
}

// ---- Command ---------------------------------------------------------------

void Command::OnButtonPress() {
    // The same trigger name that the bookshelves fire when they refuse a press.
    SomeText->SetTrigger("Book");
}

GLOAM_SCRIPT(Command) {
    c.Field("SomeText", &Command::SomeText).Sets("Book");
    c.Handler("OnButtonPress", &Command::OnButtonPress);
}

}  // namespace gloam::game
