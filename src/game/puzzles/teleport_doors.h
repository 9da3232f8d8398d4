#pragma once
// Doors through which the player is carried: two seconds out of the
// player's control, pulled to a fixed point with the facing held, then the
// chosen hand skin back and the door's object shown.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

struct TeleportDoorSteps;

class DoorTeleport : public Script, public DoorTeleportShared {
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

private:
    friend struct TeleportDoorSteps;
    friend struct TeleportDoorRegistration;
    Sequence Portal();
    int Pos = 0;  // 1 while the player is pulled to the target
};

class DoorLVL11 : public Script, public DoorLVL11Shared {
public:
    Ref<GameObject> Player;
    Ref<GameObject> Door;
    int Anim = 0;
    Ref<ClipPlayer> Hand;
    Ref<GameObject> Hands;
    Ref<GameObject> Hand1, Hand2, Hand3, Hand4, Hand5;
    Ref<GameObject> canvas;
    Ref<GameObject> Camer;
    // The target point in the world and the facing held on the way.
    float x = -2.622f;
    float y = 0.85f;
    float z = 0.28f;
    float r = 90;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnFrame() override;
    void PortalButtonPressed();

private:
    friend struct TeleportDoorSteps;
    friend struct TeleportDoorRegistration;
    Sequence Portal();
    int Pos = 0;
};

}  // namespace gloam::game
