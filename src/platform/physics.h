#pragma once
// Colliders and interaction zones. A zone is a collider marked as a zone
// (a trigger volume); only colliders of bodies produce zone moments, never
// static level geometry.

#include "platform/math.h"
#include "platform/scene.h"

namespace gloam {

enum class ShapeKind { Box, Sphere, Capsule };

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "collider";

    ShapeKind shape = ShapeKind::Box;
    Vec3 center{};                       // offset in the object's local space
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere and capsule
    float height = 2.0f;                 // capsule, end to end, along local y
    bool isZone = false;                 // a trigger volume that reports zone moments
    bool isBody = false;                 // moves with its object and is seen by zones

    ~Collider() override;
    // Applies changes to the shape fields above once the collider is in the world.
    void Rebuild();
    // Opaque engine data.
    void* impl = nullptr;

protected:
    void OnLiveChanged(bool live) override;
};

// A box collider, as level data places it on doors and walls.
class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "box_collider";
    BoxCollider() { shape = ShapeKind::Box; }
};

class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "sphere_collider";
    SphereCollider() { shape = ShapeKind::Sphere; }
};

class CapsuleCollider : public Collider {
public:
    static constexpr const char* kTypeName = "capsule_collider";
    CapsuleCollider() { shape = ShapeKind::Capsule; }
};

}  // namespace gloam
