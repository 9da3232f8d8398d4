/*
 * Breaks a wall piece by piece: a counter picks the piece whose clip plays next, and the hit on
 * the last piece destroys the wall and its panel and hides the hands. A press counts only while
 * the class-wide tool flag is set; without it, just the text's "Book" trigger fires. After a hit,
 * isPressed blocks further presses until a collider staying in the zone clears it. Both walls
 * follow this scheme, one with five bricks, the other with three planks.
 */
#include "game/puzzles/walls.h"

#include "game/state/shared_flags.h"
#include "game/state/zones.h"
#include "platform/registry.h"

namespace gloam::game {

// ---- BrickWall -------------------------------------------------------------

const Ref<ClipPlayer>& BrickWall::Piece(int knockedOut) const {
    // The count of bricks already out is also the index of the next one: 2 out gives Brick3.
    // knockedOut must be 0 to 4.
    const Ref<ClipPlayer>* pieces[] = {&Brick1, &Brick2, &Brick3, &Brick4, &Brick5};
    return *pieces[knockedOut];
}

void BrickWall::OnZoneStay(Collider& other) {
    if (zones::IsPlayer(other) && Brick <= 4) zones::Show(Canvas);
    // Any collider re-arms the hammer: one hit per physics step at most.
    isPressed = false;
}

void BrickWall::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
}

void BrickWall::OnButtonPress() {
    if (!TakeHammerShared::Hammer) {
        CanvasText->SetTrigger("Book");
        return;
    }
    if (Brick > 4 || isPressed) return;
    // With Brick at 3, Brick4 plays and the count becomes 4, so the next accepted press takes the
    // last-brick branch below.
    if (Brick >= 0 && Brick <= 3) {
        Piece(Brick)->Play("Scene");
        isPressed = true;
        ++Brick;
        Hand->Play("Hit");
        BrickAudio->Play();
        return;
    }
    if (Brick == 4) {
        Brick5->Play("Scene");
        Hand->Play("Hit");
        Destroy(Canvas);
        // Hands and BrickAudio are members still used after this call, so the order relies on
        // Destroy leaving the script alive until the handler returns.
        Destroy(this);
        Destroy(&Object());
        Hands->SetActive(false);
        BrickAudio->Play();
    }
}

// ---- WoodWall --------------------------------------------------------------

const Ref<ClipPlayer>& WoodWall::Piece(int knockedOut) const {
    const Ref<ClipPlayer>* pieces[] = {&Wood1, &Wood2, &Wood3};
    return *pieces[knockedOut];
}

void WoodWall::OnZoneStay(Collider& other) {
    // Wood reaches 3 with the last plank, so a stay that still arrives afterwards does not try to
    // show the destroyed Canvas.
    if (zones::IsPlayer(other) && Wood <= 2) zones::Show(Canvas);
    isPressed = false;
}

void WoodWall::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
}

void WoodWall::OnButtonPress() {
    if (!TakeAxeShared::Axe) {
        CanvasText->SetTrigger("Book");
        return;
    }
    if (Wood > 2 || isPressed) return;
    // The first two planks only advance the count; at Wood 2 the branch below also removes the
    // wall.
    if (Wood >= 0 && Wood <= 1) {
        Piece(Wood)->Play("Scene");
        isPressed = true;
        ++Wood;
        Hand->Play("Hit");
        WoodAudio->Play();
        return;
    }
    if (Wood == 2) {
        // The plank wall sounds first and still counts its last plank.
        WoodAudio->Play();
        Wood3->Play("Scene");
        isPressed = true;
        ++Wood;
        Hand->Play("Hit");
        Destroy(Canvas);
        Destroy(this);
        Destroy(&Object());
        Hands->SetActive(false);
    }
}

// ---- registration ----------------------------------------------------------

struct WallsRegistration {
    // Sits in WallsRegistration, which both walls name as a friend, because it needs the private
    // counter and isPressed.
    static void Brick(ClassBuilder<BrickWall>& c) {
        c.Field("CanvasText", &BrickWall::CanvasText).Sets("Book");
        c.Field("Canvas", &BrickWall::Canvas);
        c.Private("Brick", &BrickWall::Brick);
        c.Field("Brick1", &BrickWall::Brick1).Plays("Scene");
        c.Field("Brick2", &BrickWall::Brick2).Plays("Scene");
        c.Field("Brick3", &BrickWall::Brick3).Plays("Scene");
        c.Field("Brick4", &BrickWall::Brick4).Plays("Scene");
        c.Field("Brick5", &BrickWall::Brick5).Plays("Scene");
        c.Field("Hand", &BrickWall::Hand).Plays("Hit");
        c.Field("Hands", &BrickWall::Hands);
        c.Private("isPressed", &BrickWall::isPressed);
        c.Field("BrickAudio", &BrickWall::BrickAudio);
        c.Handler("OnButtonPress", &BrickWall::OnButtonPress);
    }
    static void Wood(ClassBuilder<WoodWall>& c) {
        c.Field("CanvasText", &WoodWall::CanvasText).Sets("Book");
        c.Field("Canvas", &WoodWall::Canvas);
        c.Private("Wood", &WoodWall::Wood);
        c.Field("Wood1", &WoodWall::Wood1).Plays("Scene");
        c.Field("Wood2", &WoodWall::Wood2).Plays("Scene");
        c.Field("Wood3", &WoodWall::Wood3).Plays("Scene");
        c.Field("Hand", &WoodWall::Hand).Plays("Hit");
        c.Field("Hands", &WoodWall::Hands);
        c.Private("isPressed", &WoodWall::isPressed);
        c.Field("WoodAudio", &WoodWall::WoodAudio);
        c.Handler("OnButtonPress", &WoodWall::OnButtonPress);
    }
};

GLOAM_SCRIPT(BrickWall) {
    WallsRegistration::Brick(c);
}
GLOAM_SCRIPT(WoodWall) {
    WallsRegistration::Wood(c);
}

}  // namespace gloam::game
