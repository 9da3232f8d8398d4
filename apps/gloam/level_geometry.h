#pragma once
// A prepared level seen as solid things in the world: where each object of
// the plan stands, the boxes of its colliders and meshes, and which objects
// were placed as one piece (a prop, a room, a door). The level checks that
// look at the scene as a player would (the set dressing, the likeness of two
// levels) all start here.

#include <string>
#include <vector>

#include "engine/scene/plan.h"
#include "platform/math.h"

namespace gloam::levels {

struct Pose {
    Vec3 pos{};
    Quat rot{};
    Vec3 scale{1, 1, 1};
    Vec3 Apply(Vec3 p) const { return pos + rot * Scale(scale, p); }
};

// A box turned with its object: a collider's or a mesh's, in world terms.
struct OrientedBox {
    Vec3 centre{};
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half{};
    int node = -1;
    bool body = false;  // a collider that moves with its object (an item that falls)
    Vec3 Lo() const;    // the corners of the box around it along the world's axes
    Vec3 Hi() const;
};

// How far two boxes pass into each other: the least push along any separating
// axis that parts them; 0 or less when they only touch or stand apart.
float Penetration(const OrientedBox& a, const OrientedBox& b);

// Where a ray from `from` along the unit `dir` first enters the box, or a
// negative number when it misses (or starts inside).
float RayHit(const OrientedBox& box, Vec3 from, Vec3 dir);

class LevelGeometry {
public:
    explicit LevelGeometry(const ScenePlan& plan);

    const ScenePlan& plan() const { return plan_; }
    const Pose& PoseOf(int node) const { return poses_[size_t(node)]; }
    // Active itself and under active parents when the level loads.
    bool ActiveAtLoad(int node) const { return active_[size_t(node)]; }
    // The path of names from the scene's roots ("Hall/WallNorth").
    std::string PathOf(int node) const;
    // The nearest node at or above `node` that is the root of a prefab instance
    // whose prefab's name starts with `prefix` ("props/"), or -1.
    int InstanceOf(int node, std::string_view prefix) const;
    // Whether `node` is `ancestor` or lies below it.
    bool Under(int node, int ancestor) const;

    // The solid colliders (zones left out) of objects active at load.
    const std::vector<OrientedBox>& Colliders() const { return colliders_; }
    // The meshes of objects active at load, each as the box its size fills.
    const std::vector<OrientedBox>& Meshes() const { return meshes_; }

    // The player's start: the object tagged "Player" (or named so), or -1.
    int Player() const { return player_; }
    // Its camera: the first object with a camera under the player, or -1.
    int Camera() const { return camera_; }

private:
    void Collect();
    // One enabled component of an object active at load: its box, if it has one.
    void Add(int node, const PlanComponent& c);

    const ScenePlan& plan_;
    std::vector<Pose> poses_;
    std::vector<bool> active_;
    std::vector<OrientedBox> colliders_, meshes_;
    int player_ = -1, camera_ = -1;
};

// A field value of a component as written, or null.
const nlohmann::json* FieldOf(const PlanComponent& c, std::string_view name);
const PlanComponent* ComponentOf(const PlanNode& n, std::string_view kind);
Vec3 VecOr(const nlohmann::json* v, Vec3 fallback);
float NumberOr(const nlohmann::json* v, float fallback);

}  // namespace gloam::levels
