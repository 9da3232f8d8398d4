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

// The two doors run the same steps; they differ in where they pull the
// player and how they turn the player at the end.
struct TeleportDoorSteps {
    template <class D>
    static const Ref<GameObject>& HandModel(const D& d, int i) {
        const Ref<GameObject>* hands[] = {&d.Hand1, &d.Hand2, &d.Hand3, &d.Hand4, &d.Hand5};
        return *hands[i];
    }

    template <class D>
    static void Press(D& d) {
        // No guard against a second press: each starts its own sequence.
        d.StartSequence(d.Portal());
        d.isPressed = true;
        zones::Show(d.Hands);
    }

    template <class D>
    static void TakeOver(D& d) {
        d.Pos = 1;
        d.Player->template Find<CharacterController>()->SetEnabled(false);
        d.Anim = 1;
        for (int i = 0; i < 5; ++i) zones::Hide(HandModel(d, i));
        d.Hand->Play("Scene");
    }

    template <class D>
    static void HandBack(D& d, Vec3 exitFacing, float turnRate) {
        d.Pos = 0;
        // A "Hand" value outside 0 to 4 leaves every hand model hidden.
        for (int v = 0; v <= 4; ++v)
            if (prefs::kHand.Get() == v)
                for (int i = 0; i < 5; ++i) HandModel(d, i)->SetActive(i == v);
        d.Player->template Find<CharacterController>()->SetEnabled(true);
        d.Anim = 0;
        zones::Show(d.Door);
        // One turn only, this frame: short frames end part of the way.
        Vec3 e = d.Player->EulerAngles();
        d.Player->SetEulerAngles(Approach(e, exitFacing, Clamp01(FrameDuration() * turnRate)));
        zones::Hide(d.Hands);
    }

    template <class D>
    static void Hold(D& d, float facing, Vec3 target) {
        if (d.Anim == 1) {
            d.Player->SetEulerAngles({0, facing, 0});
            d.Camer->SetLocalEulerAngles({2, 0, 0});
        }
        if (d.Pos == 1) {
            Vec3 p = d.Player->Position();
            d.Player->SetPosition(Approach(p, target, Clamp01(FrameDuration() * 15)));
        }
    }
};

// ---- DoorTeleport ----------------------------------------------------------

// Cleared at creation like DoorLVL11's flag, so the door works again when
// its level is played again.
void DoorTeleport::OnCreate() {
    isPressed = false;
}

void DoorTeleport::OnZoneStay(Collider&) {
    zones::UsedFlagStay(isPressed, canvas);
}

void DoorTeleport::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void DoorTeleport::OnFrame() {
    TeleportDoorSteps::Hold(*this, 180, {-8.9f, 0.03f, -17.33f});
}

void DoorTeleport::PortalButtonPressed() {
    TeleportDoorSteps::Press(*this);
}

Sequence DoorTeleport::Portal() {
    TeleportDoorSteps::TakeOver(*this);
    co_await WaitSeconds(2);
    TeleportDoorSteps::HandBack(*this, {0, 60, 0}, 6);
}

// ---- DoorLVL11 -------------------------------------------------------------

void DoorLVL11::OnCreate() {
    isPressed = false;
}

void DoorLVL11::OnZoneStay(Collider&) {
    zones::UsedFlagStay(isPressed, canvas);
}

void DoorLVL11::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void DoorLVL11::OnFrame() {
    TeleportDoorSteps::Hold(*this, r, {x, y, z});
}

void DoorLVL11::PortalButtonPressed() {
    TeleportDoorSteps::Press(*this);
}

Sequence DoorLVL11::Portal() {
    TeleportDoorSteps::TakeOver(*this);
    co_await WaitSeconds(2);
    TeleportDoorSteps::HandBack(*this, {0, 30, 0}, 15);
}

// ---- registration ----------------------------------------------------------

struct TeleportDoorRegistration {
    template <class D>
    static void Common(ClassBuilder<D>& c) {
        c.Field("Player", &D::Player);
        c.Field("Door", &D::Door);
        c.Field("Anim", &D::Anim);
        c.Private("Pos", &D::Pos);
        c.Field("Hand", &D::Hand).Plays("Scene");
        c.Field("Hands", &D::Hands);
        c.Field("Hand1", &D::Hand1);
        c.Field("Hand2", &D::Hand2);
        c.Field("Hand3", &D::Hand3);
        c.Field("Hand4", &D::Hand4);
        c.Field("Hand5", &D::Hand5);
        c.Field("canvas", &D::canvas);
        c.Field("Camer", &D::Camer);
    }
};

GLOAM_SCRIPT(DoorTeleport) {
    TeleportDoorRegistration::Common(c);
    c.Handler("PortalButtonPressed", &DoorTeleport::PortalButtonPressed);
    c.Shared("isPressed", &DoorTeleport::isPressed);
}

GLOAM_SCRIPT(DoorLVL11) {
    TeleportDoorRegistration::Common(c);
    c.Field("x", &DoorLVL11::x);
    c.Field("y", &DoorLVL11::y);
    c.Field("z", &DoorLVL11::z);
    c.Field("r", &DoorLVL11::r);
    c.Handler("PortalButtonPressed", &DoorLVL11::PortalButtonPressed);
    c.Shared("isPressed", &DoorLVL11::isPressed);
}

}  // namespace gloam::game
