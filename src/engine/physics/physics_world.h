#pragma once
// The Bullet collision world behind colliders and zones. Each step gathers
// its zone moments in a stable order (every exit, then every enter, then
// every stay) and hands them back; the world delivers them to the scripts.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

class btCollisionObject;
class btCollisionShape;

namespace gloam {

class Collider;

enum class ZoneMoment { Exit, Enter, Stay };

// One zone moment of a step: `other` went out of, came into or stays in `zone`.
struct ZoneEvent {
    Handle zone, other;
    ZoneMoment moment;
};

struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;  // of the way travelled before the hit
    Vec3 normal{};
    Vec3 point{};
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    // Add takes a collider out of another world first; Remove and Rebuild
    // leave a collider that is not in this world alone.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Rebuild(Collider& c);

    // Moves colliders to their objects and finds overlaps; gives back the
    // step's zone moments in delivery order, valid until the next step.
    const std::vector<ZoneEvent>& Step();
    // Moves every collider whose object moved since the last sync.
    void SyncTransforms();

    // Sweeps a capsule (y up) from `from` to `to` against static geometry and
    // solid bodies, ignoring `ignore` and every zone.
    SweepHit SweepCapsule(float radius, float height, Vec3 from, Vec3 to,
                          const Collider* ignore) const;
    // True when a capsule at `at` overlaps static geometry or a solid body.
    bool CapsuleOverlaps(float radius, float height, Vec3 at, const Collider* ignore) const;
    // The move that takes a capsule at `at` out of the static geometry and
    // solid bodies it overlaps (the sum over its contacts); zero when clear.
    Vec3 CapsulePush(float radius, float height, Vec3 at, const Collider* ignore) const;

    // Colliders currently inside a zone, in a stable order (for tests).
    std::vector<Collider*> Inside(const Collider& zone) const;
    size_t ZoneCount() const;

    // Frees the engine data of a collider that is going away, taking it out
    // of the world it is in (whichever world is running).
    static void Release(Collider& c);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace gloam
