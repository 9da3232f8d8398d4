/*
 * Breaks a wall piece by piece, with the base class deciding whether a press counts and the
 * concrete wall supplying the tool, the pieces and the ending. A press checks the tool, then the
 * count and the re-arm flag, and plays the next piece's clip. A zone stay clears that flag, so
 * hits need the zone to keep reporting. On the last piece control passes to LastHit, which ends in
 * Remove.
 */
#include "game/puzzles/walls.h"

#include "game/state/shared_flags.h"
#include "game/state/zones.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace gloam::game {

// ---- what both walls do ----------------------------------------------------

void BreakableWall::OnZoneStay(Collider& other) {
    // The panel is offered to the player alone, and no longer once the count reaches the number of
    // pieces.
    if (zones::IsPlayer(other) && knockedOut < PieceCount()) zones::Show(Canvas);
    // Any collider re-arms the tool: one hit per physics step at most.
    isPressed = false;
}

void BreakableWall::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
}

void BreakableWall::OnButtonPress() {
    // The tool is checked before anything else, so a press without it shows the message and
    // changes neither the count nor the flag.
    if (!ToolHeld()) {
        CanvasText->SetTrigger("Book");
        return;
    }
    const int last = PieceCount() - 1;
    if (knockedOut > last || isPressed) return;
    // For the brick wall last is 4: counts 0 to 3 play Brick1 to Brick4 here, and count 4 goes to
    // LastHit. The lower bound keeps a negative count from indexing the pieces.
    if (knockedOut >= 0 && knockedOut < last) {
        Piece(knockedOut)->Play("Scene");
        // Counting comes after the piece is played, because the old count is the index of the
        // piece to play.
        CountHit();
        Hand->Play("Hit");
        Audio().Play();
        return;
    }
    if (knockedOut == last) LastHit();
}

void BreakableWall::Remove() {
    Destroy(Canvas);
    Destroy(this);
    Destroy(&Object());
    // Hands is read after this script was passed to Destroy, so the script must stay usable until
    // the call returns.
    Hands->SetActive(false);
}

// ---- BrickWall -------------------------------------------------------------

bool BrickWall::ToolHeld() const {
    // The flag is set by TakeHammer's press, so the wall needs no reference to the pickup.
    return TakeHammerShared::Hammer;
}

const Ref<ClipPlayer>& BrickWall::Piece(int knockedOut) const {
    const Ref<ClipPlayer>* pieces[] = {&Brick1, &Brick2, &Brick3, &Brick4, &Brick5};
    // There is no range check here; the caller keeps the index between 0 and 4.
    return *pieces[knockedOut];
}

void BrickWall::LastHit() {
    Brick5->Play("Scene");
    Hand->Play("Hit");
    Remove();
    BrickAudio->Play();
    // The wall coming down sounds of what it is built of.
    const MeshDrawer* mesh = Brick5->Object().FindPtr<MeshDrawer>();
    // A brick without a mesh counts as not plaster and gets the brick sound.
    bool plaster = mesh && mesh->material.pattern == Pattern::Plaster;
    BrickAudio->PlayOneShotNamed(plaster ? "wall_plaster_break" : "wall_brick_break");
}

// ---- WoodWall --------------------------------------------------------------

bool WoodWall::ToolHeld() const {
    return TakeAxeShared::Axe;
}

const Ref<ClipPlayer>& WoodWall::Piece(int knockedOut) const {
    const Ref<ClipPlayer>* pieces[] = {&Wood1, &Wood2, &Wood3};
    return *pieces[knockedOut];
}

void WoodWall::LastHit() {
    // The plank wall sounds first and still counts its last plank.
    WoodAudio->Play();
    // The named sound is added only when the source's own clip is something else, so the same
    // break is not heard twice. IsSet comes first because the name can be read only from a clip
    // that is there.
    if (!WoodAudio->clip.IsSet() || WoodAudio->clip->Name() != "wall_wood_break")
        WoodAudio->PlayOneShotNamed("wall_wood_break");
    Wood3->Play("Scene");
    // This takes the count from 2 to 3, the number of planks, so later presses stop at the count
    // check and a zone stay no longer shows the panel.
    CountHit();
    Hand->Play("Hit");
    Remove();
}

// ---- registration ----------------------------------------------------------

struct WallsRegistration {
    // The shared fields around the wall's own pieces (`pieces`) and sound.
    template <class W, class Pieces>
    static void Describe(ClassBuilder<W>& c, const char* countName, Pieces pieces,
                         const char* audioName, Ref<SoundSource> W::*audio) {
        c.Field("CanvasText", &BreakableWall::CanvasText).Sets("Book");
        c.Field("Canvas", &BreakableWall::Canvas);
        // The count lives in the base but is registered under the wall's own name for it, "Brick"
        // or "Wood".
        c.Private(countName, static_cast<int W::*>(&BreakableWall::knockedOut));
        pieces();
        c.Field("Hand", &BreakableWall::Hand).Plays("Hit");
        c.Field("Hands", &BreakableWall::Hands);
        c.Private("isPressed", static_cast<bool W::*>(&BreakableWall::isPressed));
        c.Field(audioName, audio);
        c.Handler("OnButtonPress", &BreakableWall::OnButtonPress);
    }
};

GLOAM_SCRIPT(BrickWall) {
    WallsRegistration::Describe(
        c, "Brick",
        [&] {
            // The pieces are bound by name, while the order in which they fall comes from the
            // array in Piece.
            c.Field("Brick1", &BrickWall::Brick1).Plays("Scene");
            c.Field("Brick2", &BrickWall::Brick2).Plays("Scene");
            c.Field("Brick3", &BrickWall::Brick3).Plays("Scene");
            c.Field("Brick4", &BrickWall::Brick4).Plays("Scene");
            c.Field("Brick5", &BrickWall::Brick5).Plays("Scene");
        },
        "BrickAudio", &BrickWall::BrickAudio);
}
GLOAM_SCRIPT(WoodWall) {
    WallsRegistration::Describe(
        c, "Wood",
        [&] {
            c.Field("Wood1", &WoodWall::Wood1).Plays("Scene");
            c.Field("Wood2", &WoodWall::Wood2).Plays("Scene");
            c.Field("Wood3", &WoodWall::Wood3).Plays("Scene");
        },
        "WoodAudio", &WoodWall::WoodAudio);
}

}  // namespace gloam::game
