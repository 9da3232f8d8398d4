#pragma once
// Doors through which the player is carried: two seconds out of the
// player's control, pulled to a fixed point with the facing held, then the
// chosen hand skin back and the door's object shown.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

// What the two doors share: the same steps, differing in where they pull
// the player and how they turn the player at the end.
class TeleportDoor : public Script {
public:
    Ref<GameObject> Player;
    Ref<GameObject> Door;  // shown at the end
    int Anim = 0;          // 1 while the facing and the camera's pitch are held
    Ref<ClipPlayer> Hand;  // the animated hand
    Ref<GameObject> Hands;
    Ref<GameObject> Hand1, Hand2, Hand3, Hand4, Hand5;  // one per hand skin
    Ref<GameObject> canvas;
    Ref<GameObject> Camer;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnFrame() override;
    void PortalButtonPressed();

protected:
    // The way through, as this door takes it.
    struct Way {
        Vec3 target;      // where the player is pulled
        float facing;     // the yaw held on the way
        Vec3 exitFacing;  // turned toward at the end
        float turnRate;
    };
    virtual Way TheWay() const = 0;
    // The class-wide "used" flag of this door.
    virtual bool& Pressed() = 0;

private:
    friend struct TeleportDoorRegistration;
    Sequence Portal();
    const Ref<GameObject>& HandModel(int i) const;
    void TakeOver();
    void HandBack();
    int Pos = 0;  // 1 while the player is pulled to the target
};

class DoorTeleport final : public TeleportDoor, public DoorTeleportShared {
protected:
    Way TheWay() const override { return {{-8.9f, 0.03f, -17.33f}, 180, {0, 60, 0}, 6}; }
    bool& Pressed() override { return isPressed; }
};

class DoorLVL11 final : public TeleportDoor, public DoorLVL11Shared {
public:
    // The target point in the world and the facing held on the way.
    float x = -2.622f;
    float y = 0.85f;
    float z = 0.28f;
    float r = 90;

protected:
    Way TheWay() const override { return {{x, y, z}, r, {0, 30, 0}, 15}; }
    bool& Pressed() override { return isPressed; }
};

}  // namespace gloam::game
