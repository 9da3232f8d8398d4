// Colliders join the physics of their own object's world while they are live.
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"

namespace gloam {

// The engine data lives with the component; it leaves whichever world holds it.
Collider::~Collider() {
    if (impl) PhysicsWorld::Release(*this);
}

void Collider::Rebuild() {
    if (IsLive()) Object().world().physics().Rebuild(*this);
}

void Collider::OnLiveChanged(bool live) {
    PhysicsWorld& physics = Object().world().physics();
    if (live)
        physics.Add(*this);
    else
        physics.Remove(*this);
}

}  // namespace gloam
