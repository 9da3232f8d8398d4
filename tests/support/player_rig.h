#pragma once
// A walkable test level: a floor, and a player standing on it with a
// character controller and a camera at eye height.

#include "platform/character.h"
#include "platform/physics.h"
#include "support/world_fixture.h"

namespace gloam::testing {

struct PlayerRig {
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    CharacterController* controller = nullptr;
};

// A static box, as level geometry is placed.
inline GameObject& MakeSolid(World& w, const std::string& name, Vec3 centre, Vec3 half) {
    GameObject& o = w.CreateObject(name);
    o.SetPosition(centre);
    o.Add<BoxCollider>().halfExtents = half;
    return o;
}

// A 100 x 100 floor whose top is at y = 0, and the player standing at `at` on it.
inline PlayerRig MakeWalkingPlayer(World& w, Vec3 at = {0, 0, 0}, float walkSpeed = 3.0f) {
    MakeSolid(w, "Floor", {0, -0.5f, 0}, {50, 0.5f, 50});
    PlayerRig rig;
    rig.player = &w.CreateObject("Player");
    rig.player->SetTag("Player");
    rig.player->SetPosition(at + Vec3{0, 0.91f, 0});
    auto& capsule = rig.player->Add<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.isBody = true;
    rig.camera = &w.CreateObject("Camera", rig.player);
    rig.camera->SetLocalPosition({0, 0.7f, 0});
    rig.controller = &rig.player->Add<CharacterController>();
    rig.controller->walkSpeed = walkSpeed;
    rig.controller->camera = Ref<GameObject>(rig.camera);
    return rig;
}

}  // namespace gloam::testing
