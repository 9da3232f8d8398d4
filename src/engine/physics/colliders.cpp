// Colliders join the running world's physics while they are live.
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"

namespace gloam {

// The engine data lives with the component.
Collider::~Collider() {
    if (impl) {
        if (auto* w = World::CurrentOrNull()) w->physics().Remove(*this);
        PhysicsWorld::Release(*this);
    }
}

void Collider::Rebuild() {
    if (IsLive()) World::Current().physics().Rebuild(*this);
}

void Collider::OnLiveChanged(bool live) {
    if (live)
        World::Current().physics().Add(*this);
    else
        World::Current().physics().Remove(*this);
}

}  // namespace gloam
