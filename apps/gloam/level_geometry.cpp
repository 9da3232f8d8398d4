/*
 * Turns a scene plan into world-space oriented boxes and answers overlap, ray and ancestry
 * questions about them. The constructor first composes every node's pose and active flag from its
 * parent's, then Collect walks the nodes again, finds the player and camera, and passes enabled
 * components of active nodes to Add. Add sizes a box in the object's own axes and Place carries it
 * into the world. Penetration and RayHit work on the finished boxes alone, while PathOf,
 * InstanceOf and Under climb the plan's parent links until they reach -1.
 */
#include "level_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/devices/model_store.h"
#include "engine/services/content.h"

namespace gloam::levels {

using nlohmann::json;

// The pointer refers to a value reached through the component, so it must not outlive the plan.
// Null means the field was not written, which VecOr and NumberOr turn into their fallback.
const json* FieldOf(const PlanComponent& c, std::string_view name) {
    for (const PlanValue& v : c.values)
        if (v.name == name) return &v.value();
    return nullptr;
}

const PlanComponent* ComponentOf(const PlanNode& n, std::string_view kind) {
    for (const PlanComponent& c : n.components)
        if (c.kind && c.kind->name == kind) return &c;
    return nullptr;
}

// Anything but an array of exactly three elements gives the fallback, a null pointer included.
Vec3 VecOr(const json* v, Vec3 fallback) {
    if (!v || !v->is_array() || v->size() != 3) return fallback;
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

float NumberOr(const json* v, float fallback) {
    return v && v->is_number() ? v->get<float>() : fallback;
}

// Sums the absolute components of the three scaled axes, which gives the reach along each world
// axis. A box of half size 1 turned 45 degrees about y reaches about 0.71 + 0.71 = 1.41 in x and
// z, but still 1 in y.
Vec3 OrientedBox::Lo() const {
    Vec3 e{};
    for (int i = 0; i < 3; ++i) {
        Vec3 a = axis[i] * (i == 0 ? half.x : i == 1 ? half.y : half.z);
        e = e + Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    }
    return centre - e;
}

// The bounds are symmetric about the centre, so this mirrors Lo instead of summing again.
Vec3 OrientedBox::Hi() const {
    return centre + (centre - Lo());
}

namespace {

// Half the length of the box's shadow on the axis `on`, which must be of unit length for the
// result to be a distance.
float Extent(const OrientedBox& b, Vec3 on) {
    return std::fabs(Dot(b.axis[0], on)) * b.half.x + std::fabs(Dot(b.axis[1], on)) * b.half.y +
           std::fabs(Dot(b.axis[2], on)) * b.half.z;
}

// A collider's half size along its object's axes, before the object's scale.
Vec3 ColliderHalf(const PlanComponent& c) {
    if (c.kind->name == "box_collider") return VecOr(FieldOf(c, "halfExtents"), {0.5f, 0.5f, 0.5f});
    float r = NumberOr(FieldOf(c, "radius"), 0.5f);
    // Height counts the whole capsule, caps included, so half of it is never taken below the
    // radius: radius 0.5 and height 2 give a half height of 1, height 0.6 gives 0.5 and not 0.3.
    if (c.kind->name == "capsule_collider")
        return {r, std::max(r, NumberOr(FieldOf(c, "height"), 2.0f) / 2), r};
    return {r, r, r};
}

// The bounds of a model's file, each file read once; false when it cannot be
// read (the validator says why elsewhere).
bool ModelBoundsOf(const PlanComponent& c, Vec3& lo, Vec3& hi) {
    const json* file = FieldOf(c, "file");
    if (!file || !file->is_string()) return false;
    struct Bounds {
        bool ok = false;
        Vec3 lo, hi;
    };
    static std::map<std::string, Bounds> read;
    // The content directory is part of the key, so the same file name under another directory is
    // read afresh.
    std::string key = ContentDir() + "\n" + file->get<std::string>();
    auto [it, fresh] = read.try_emplace(key);
    // A failed read leaves its entry with ok false, so it is not tried again either. A model
    // without indices counts as a failure.
    if (fresh) {
        ModelData d;
        std::string why;
        if (LoadContentModel(ContentDir(), file->get<std::string>(), d, why) && !d.indices.empty())
            it->second = {true, d.boundsMin, d.boundsMax};
    }
    lo = it->second.lo;
    hi = it->second.hi;
    return it->second.ok;
}

Vec3 MeshHalf(const PlanComponent& c) {
    Vec3 size = VecOr(FieldOf(c, "size"), {1, 1, 1});
    const json* prim = FieldOf(c, "primitive");
    std::string p = prim && prim->is_string() ? prim->get<std::string>() : "Box";
    if (p == "Plane") size.y = 0;  // a flat square in its object's xz plane
    if (p == "Quad") size.z = 0;   // a flat square in its object's xy plane
    return size * 0.5f;
}

// Centre and half size come in the object's own space. The centre goes through the full pose,
// signs of the scale included, but the half size takes absolute scales so that a mirrored object
// keeps non-negative extents.
OrientedBox Place(const Pose& pose, Vec3 centre, Vec3 half, int node) {
    OrientedBox b;
    b.node = node;
    b.centre = pose.Apply(centre);
    Vec3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    b.half = Scale(half, s);
    b.axis[0] = pose.rot * Vec3{1, 0, 0};
    b.axis[1] = pose.rot * Vec3{0, 1, 0};
    b.axis[2] = pose.rot * Vec3{0, 0, 1};
    return b;
}

}  // namespace

// Separating-axis test over up to 15 directions: three face axes of each box and the nine cross
// products of their edges. Unit cubes with centres 0.9 apart along x overlap by 0.5 + 0.5 - 0.9 =
// 0.1 there and by 1 in y and z, so the result is 0.1.
float Penetration(const OrientedBox& a, const OrientedBox& b) {
    Vec3 d = b.centre - a.centre;
    float least = 1e30f;
    auto test = [&](Vec3 on) {
        float len = on.Length();
        if (len < 1e-5f) return;  // parallel edges: the face axes decide
        // Cross products are shorter than unit length unless the edges are perpendicular; without
        // this the overlaps could not be compared as distances.
        on = on * (1.0f / len);
        float overlap = Extent(a, on) + Extent(b, on) - std::fabs(Dot(d, on));
        least = std::min(least, overlap);
    };
    for (int i = 0; i < 3; ++i) test(a.axis[i]);
    for (int i = 0; i < 3; ++i) test(b.axis[i]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) test(Cross(a.axis[i], b.axis[j]));
    return least;
}

// Slab test in the box's own axes: the ray is inside from the latest entry to the earliest exit.
// From x = -5 along +x, a box of half size 1 at the origin is entered at 4 and left at 6, so 4 is
// returned.
float RayHit(const OrientedBox& box, Vec3 from, Vec3 dir) {
    Vec3 rel = from - box.centre;
    float enter = -1e30f, leave = 1e30f;
    const float half[3] = {box.half.x, box.half.y, box.half.z};
    for (int i = 0; i < 3; ++i) {
        float o = Dot(rel, box.axis[i]), v = Dot(dir, box.axis[i]);
        // A ray parallel to this pair of faces can't cross them: it misses when it starts outside
        // them, otherwise they set no limit. This also avoids dividing by nearly zero.
        if (std::fabs(v) < 1e-8f) {
            if (std::fabs(o) > half[i]) return -1;
            continue;
        }
        float t1 = (-half[i] - o) / v, t2 = (half[i] - o) / v;
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    if (enter > leave || enter < 0) return -1;
    return enter;
}

// Keeps a reference to the plan, which must outlive this object. One pass is enough because a
// parent's pose is ready before its children need it: a child at x = 1 under a parent at x = 10
// with scale 2 lands at 12.
LevelGeometry::LevelGeometry(const ScenePlan& plan) : plan_(plan) {
    poses_.resize(plan.nodes.size());
    active_.resize(plan.nodes.size());
    for (size_t i = 0; i < plan.nodes.size(); ++i) {  // parents come before their children
        const PlanNode& n = plan.nodes[i];
        Pose parent = n.parent >= 0 ? poses_[size_t(n.parent)] : Pose{};
        poses_[i].pos = parent.Apply(n.position);
        poses_[i].rot = (parent.rot * Quat::Euler(n.rotation)).Normalized();
        poses_[i].scale = Scale(parent.scale, n.scale);
        active_[i] = n.active && (n.parent < 0 || active_[size_t(n.parent)]);
    }
    Collect();
}

std::string LevelGeometry::PathOf(int node) const {
    std::string path;
    for (int n = node; n >= 0; n = plan_.nodes[size_t(n)].parent)
        path = plan_.nodes[size_t(n)].name + (path.empty() ? "" : "/" + path);
    return path;
}

int LevelGeometry::InstanceOf(int node, std::string_view prefix) const {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    for (int n = node; n >= 0; n = plan_.nodes[size_t(n)].parent)
        if (plan_.nodes[size_t(n)].prefab.rfind(prefix, 0) == 0) return n;
    return -1;
}

bool LevelGeometry::Under(int node, int ancestor) const {
    for (int n = node; n >= 0; n = plan_.nodes[size_t(n)].parent)
        if (n == ancestor) return true;
    return false;
}

void LevelGeometry::Collect() {
    for (size_t i = 0; i < plan_.nodes.size(); ++i) {
        const PlanNode& n = plan_.nodes[i];
        // Only root nodes qualify and the first match wins. This and the camera search come before
        // the active check, so an inactive player or camera is still found.
        if (player_ < 0 && n.parent < 0 && (n.tag == "Player" || n.name == "Player"))
            player_ = int(i);
        if (camera_ < 0 && player_ >= 0 && Under(int(i), player_) && ComponentOf(n, "camera"))
            camera_ = int(i);
        if (!active_[i]) continue;
        for (const PlanComponent& c : n.components) {
            if (!c.kind) continue;
            const json* enabled = FieldOf(c, "enabled");
            // Only an explicit false switches a component off; a missing or non-boolean value
            // leaves it on.
            if (enabled && enabled->is_boolean() && !enabled->get<bool>()) continue;
            Add(int(i), c);
        }
    }
}

void LevelGeometry::Add(int node, const PlanComponent& c) {
    const Pose& pose = poses_[size_t(node)];
    const std::string& k = c.kind->name;
    if (k == "mesh") {
        meshes_.push_back(Place(pose, {}, MeshHalf(c), node));
    } else if (k == "model") {
        // A model is what is seen: its bounds stand for it as a mesh's box does.
        Vec3 lo, hi;
        // A model whose bounds can't be read adds no box.
        if (ModelBoundsOf(c, lo, hi))
            meshes_.push_back(Place(pose, (lo + hi) * 0.5f, (hi - lo) * 0.5f, node));
    } else if (k.find("collider") != std::string::npos) {
        OrientedBox b = Place(pose, VecOr(FieldOf(c, "center"), {}), ColliderHalf(c), node);
        const json* body = FieldOf(c, "body");
        b.body = body && body->is_boolean() && body->get<bool>();
        colliders_.push_back(b);
    }
}

}  // namespace gloam::levels
