/*
 * Carries the player through a door by a timed sequence and a per-frame update that work together
 * through two switches. The press starts Portal, which sets Anim and Pos, waits two seconds and
 * clears them. Meanwhile OnFrame reads the switches to hold the view and pull the player. Each
 * concrete door supplies its numbers through TheWay and its used flag through Pressed.
 */
#include "game/puzzles/teleport_doors.h"

#include "game/state/prefs_keys.h"
#include "game/state/zones.h"
#include "platform/character.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace gloam::game {

namespace {

// p + (target - p) * f, landing exactly on the target once f reaches 1.
Vec3 Approach(Vec3 p, Vec3 target, float f) {
    return f >= 1 ? target : p + (target - p) * f;
}

}  // namespace

// The index must be 0 to 4, as it is not checked; index 0 gives Hand1 and index 4 gives Hand5.
const Ref<GameObject>& TeleportDoor::HandModel(int i) const {
    const Ref<GameObject>* hands[] = {&Hand1, &Hand2, &Hand3, &Hand4, &Hand5};
    return *hands[i];
}

// Cleared at creation, so the door works again when its level is played again.
void TeleportDoor::OnCreate() {
    Pressed() = false;
}

void TeleportDoor::OnZoneStay(Collider&) {
    zones::UsedFlagStay(Pressed(), canvas);
}

void TeleportDoor::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void TeleportDoor::PortalButtonPressed() {
    // No guard against a second press: each starts its own sequence.
    StartSequence(Portal());
    Pressed() = true;
    zones::Show(Hands);
}

Sequence TeleportDoor::Portal() {
    TakeOver();
    co_await WaitSeconds(2);
    HandBack();
}

void TeleportDoor::TakeOver() {
    Pos = 1;
    // The controller stays off while OnFrame writes the position directly, so the two do not both
    // move the player.
    Player->Find<CharacterController>()->SetEnabled(false);
    Anim = 1;
    // All five are hidden without noting which was showing; HandBack chooses again from the saved
    // setting.
    for (int i = 0; i < 5; ++i) zones::Hide(HandModel(i));
    Hand->Play("Scene");
}

void TeleportDoor::HandBack() {
    const Way way = TheWay();
    Pos = 0;
    // A "Hand" value outside 0 to 4 leaves every hand model hidden.
    for (int v = 0; v <= 4; ++v)
        if (prefs::kHand.Get() == v)
            for (int i = 0; i < 5; ++i) HandModel(i)->SetActive(i == v);
    // Pos is already 0 here, so OnFrame has stopped pulling by the time the controller takes the
    // player back.
    Player->Find<CharacterController>()->SetEnabled(true);
    Anim = 0;
    zones::Show(Door);
    // One turn only, this frame: short frames end part of the way.
    Vec3 e = Player->EulerAngles();
    // The angles are blended as plain numbers. For DoorTeleport at rate 6, a frame of 1/60 second
    // gives 0.1, so a yaw of 180 moves toward 60 by 12 and ends at 168.
    Player->SetEulerAngles(Approach(e, way.exitFacing, Clamp01(FrameDuration() * way.turnRate)));
    zones::Hide(Hands);
}

void TeleportDoor::OnFrame() {
    const Way way = TheWay();
    if (Anim == 1) {
        // Written every frame while Anim is 1, this overrides any other turn and also zeroes pitch
        // and roll.
        Player->SetEulerAngles({0, way.facing, 0});
        Camer->SetLocalEulerAngles({2, 0, 0});
    }
    if (Pos == 1) {
        Vec3 p = Player->Position();
        // Each frame covers a share of what is left, so the pull starts fast and eases in: 1/60
        // second gives a quarter of the distance, and 1/15 second or longer lands at once.
        Player->SetPosition(Approach(p, way.target, Clamp01(FrameDuration() * 15)));
    }
}

// ---- registration ----------------------------------------------------------

struct TeleportDoorRegistration {
    // TeleportDoor names this struct as a friend, which is what lets it reach the private Pos.
    template <class D, class Own>
    static void Describe(ClassBuilder<D>& c, Own own) {
        c.Field("Player", &TeleportDoor::Player);
        c.Field("Door", &TeleportDoor::Door);
        c.Field("Anim", &TeleportDoor::Anim);
        // The cast turns a pointer to a base member into one of the concrete door's type, matching
        // the builder for D.
        c.Private("Pos", static_cast<int D::*>(&TeleportDoor::Pos));
        c.Field("Hand", &TeleportDoor::Hand).Plays("Scene");
        c.Field("Hands", &TeleportDoor::Hands);
        c.Field("Hand1", &TeleportDoor::Hand1);
        c.Field("Hand2", &TeleportDoor::Hand2);
        c.Field("Hand3", &TeleportDoor::Hand3);
        c.Field("Hand4", &TeleportDoor::Hand4);
        c.Field("Hand5", &TeleportDoor::Hand5);
        c.Field("canvas", &TeleportDoor::canvas);
        c.Field("Camer", &TeleportDoor::Camer);
        own();
        c.Handler("PortalButtonPressed", &TeleportDoor::PortalButtonPressed);
        c.Shared("isPressed", &D::isPressed);
    }
};

GLOAM_SCRIPT(DoorTeleport) {
    // DoorTeleport's way is made of constants, so it has no fields of its own to add.
    TeleportDoorRegistration::Describe(c, [] {});
}

GLOAM_SCRIPT(DoorLVL11) {
    TeleportDoorRegistration::Describe(c, [&] {
        c.Field("x", &DoorLVL11::x);
        c.Field("y", &DoorLVL11::y);
        c.Field("z", &DoorLVL11::z);
        c.Field("r", &DoorLVL11::r);
    });
}

}  // namespace gloam::game
