/*
 * Measures the room around the player by sweeping thin capsules through the physics world, and
 * words whatever is too tight as a message. Walked is the way in while the bot moves: after enough
 * distance it presses the body against the walls in eight directions, then it measures the passage
 * across the heading here and just ahead. The measuring methods take the player's body from the
 * world at each call, so the one thing remembered between calls is the place of the last probe,
 * which Reset clears. With no player body found, the checks report nothing too tight.
 */
#include "walkthrough/clearance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "platform/character.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "walkthrough/world_view.h"

namespace gloam::walkthrough {
namespace {

constexpr float kRayRadius = 0.005f;  // a thin capsule stands in for a ray
constexpr float kAcrossReach = 1.5f;  // metres looked to each side of the way
// Metres looked into the view. It is also the answer when there is no player or no wall to press
// against, so nearestView must stay well below it or open space would fail.
constexpr float kViewReach = 3.0f;
constexpr float kWallReach = 3.0f;  // a wall further than this is not pressed against
constexpr float kSkin = 0.01f;      // the controller stops this short of what it meets
// Must be above 1, since the spacing divides by one less. An odd count puts a ray exactly at the
// middle of the view: sample 3 of 7 gives 2 * 3 / 6 - 1 = 0.
constexpr int kViewSamples = 7;     // across and up the centre of the view
constexpr int kProbeDirections = 8;

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", double(v));
    return b;
}

std::string PathOf(const GameObject& o) {
    std::string p = o.Name();
    for (const GameObject* up = o.ParentPtr(); up; up = up->ParentPtr()) p = up->Name() + "/" + p;
    return p;
}

// The player's measures in world units. The pointers are borrowed from the world, so a Body is
// taken afresh for each measurement and not kept.
struct Body {
    const GameObject* player = nullptr;
    const CapsuleCollider* capsule = nullptr;
    const Camera* camera = nullptr;
    Vec3 centre{};
    Vec3 eye{};  // the camera from the capsule's centre, in the player's own frame
    float radius = 0.3f, height = 1.8f;
};

// Nothing when there is no player, no controller or no capsule. The larger horizontal scale sets
// the radius, and the height is at least the diameter: radius 0.3 and height 1.8 with a y scale of
// 0.25 give 0.45, raised to 0.6.
std::optional<Body> SeeBody(World& w) {
    PlayerView v = SeePlayer(w);
    if (!v.player) return std::nullopt;
    const CharacterController* cc = v.player->FindPtr<CharacterController>();
    Body b;
    b.player = v.player;
    b.capsule = cc ? cc->Capsule() : nullptr;
    if (!b.capsule) return std::nullopt;
    Vec3 s = v.player->WorldScale();
    b.radius = b.capsule->radius * std::max(std::fabs(s.x), std::fabs(s.z));
    b.height = std::max(2 * b.radius, b.capsule->height * std::fabs(s.y));
    b.centre = v.player->Position() + v.player->Rotation() * b.capsule->center;
    b.camera = v.camera ? v.camera->FindPtr<Camera>() : nullptr;
    // Turning the offset back out of the player's rotation lets NearestInView place the eye for a
    // yaw the player does not have yet. Without a camera the offset is zero and the eye is the
    // capsule's centre.
    b.eye =
        v.player->Rotation().Inverse() * ((v.camera ? v.camera->Position() : b.centre) - b.centre);
    return b;
}

// How far a ray from `from` along the unit `dir` goes before it meets something solid.
float Ray(const PhysicsWorld& physics, Vec3 from, Vec3 dir, float reach, const Collider* ignore,
          Vec3* point = nullptr) {
    // With a height of twice the radius the capsule is a tiny sphere, the same in whatever
    // direction it is swept.
    SweepHit hit =
        physics.SweepCapsule(kRayRadius, 2 * kRayRadius, from, from + dir * reach, ignore);
    // The sweep stops the sphere's centre one radius short of the surface, so the radius is added
    // back: a wall met squarely at 1 m stops the centre at 0.995 and gives 1.0. A hit in the last
    // few millimetres can therefore exceed `reach` slightly.
    float d = hit.hit ? hit.fraction * reach + kRayRadius : reach;
    if (point) *point = from + dir * d;
    return d;
}

// How far a point lies outside a collider's shape (0 inside).
float DistanceTo(const Collider& c, Vec3 p) {
    const GameObject& o = c.Object();
    Vec3 s = o.WorldScale();
    // Undoes position, rotation and scale so that the point can be compared with the collider's
    // own unscaled sizes. The 1e-4 floor keeps an object flattened to zero on one axis from
    // dividing by zero.
    Vec3 local = o.Rotation().Inverse() * (p - o.Position());
    local = {local.x / std::max(1e-4f, std::fabs(s.x)), local.y / std::max(1e-4f, std::fabs(s.y)),
             local.z / std::max(1e-4f, std::fabs(s.z))};
    local = local - c.center;
    // One factor turns the local distance back into world units, which is exact when the scale is
    // even and an upper bound otherwise. That is enough here, as the result only helps NameAt
    // choose a name.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    if (c.shape == ShapeKind::Box) {
        Vec3 out{std::max(0.0f, std::fabs(local.x) - c.halfExtents.x),
                 std::max(0.0f, std::fabs(local.y) - c.halfExtents.y),
                 std::max(0.0f, std::fabs(local.z) - c.halfExtents.z)};
        return out.Length() * scale;
    }
    return std::max(0.0f, local.Length() - c.radius) * scale;
}

// The object whose solid collider is nearest a point that a ray met.
std::string NameAt(World& w, Vec3 p, const Collider* ignore) {
    const GameObject* best = nullptr;
    // Also the cutoff: with no collider within 25 cm of the point, the message says "something"
    // instead of naming an unrelated object. On a tie the first one found stays.
    float bestDistance = 0.25f;
    for (const GameObject* o : w.Objects()) {
        if (o->IsDestroyed() || !o->ActiveInScene()) continue;
        for (auto& comp : o->Components()) {
            auto* c = dynamic_cast<const Collider*>(comp.get());
            // Skips what the ray could not have been stopped by: the player's own capsule, zones
            // and colliders that are not live.
            if (!c || c == ignore || c->isZone || !c->IsLive()) continue;
            float d = DistanceTo(*c, p);
            if (d < bestDistance) best = o, bestDistance = d;
        }
    }
    return best ? PathOf(*best) : "something";
}

// A level unit vector: yaw 0 gives (0, 0, 1) and yaw 90 gives (1, 0, 0).
Vec3 Heading(float yawDegrees) {
    float a = yawDegrees * kDegToRad;
    return {std::sin(a), 0, std::cos(a)};
}

}  // namespace

ClearanceCheck::ClearanceCheck(World& w, ClearanceRules rules) : world_(w), rules_(rules) {}

void ClearanceCheck::Reset() {
    lastProbe_.reset();
}

// Keeps the shortest distance on each side over three heights, so the two sides may come from
// different heights: 0.4 m at the feet on one side and 0.5 m near the head on the other make a
// width of 0.9 m, which is what a whole body has to fit through.
std::optional<Passage> ClearanceCheck::MeasureAcross(Vec2 heading, float ahead) const {
    auto b = SeeBody(world_);
    float len = std::sqrt(heading.x * heading.x + heading.y * heading.y);
    if (!b || len < 1e-6f) return std::nullopt;
    Vec3 side{-heading.y / len, 0, heading.x / len};
    Vec3 along{heading.x / len, 0, heading.y / len};
    const PhysicsWorld& physics = world_.physics();
    // Over a step's height, at the middle and near the head: what would snag a body.
    float half = b->height * 0.5f;
    // Offsets from the capsule's centre. For a height of 1.8 they are -0.45, 0 and 0.75, or 0.45,
    // 0.9 and 1.65 m above the feet.
    const float heights[] = {-half + 0.45f, 0.0f, half - 0.15f};
    // A place ahead is measured only where the way to it is open.
    if (ahead > 0 && Ray(physics, b->centre, along, ahead, b->capsule) < ahead) return std::nullopt;
    float left = kAcrossReach, right = kAcrossReach;
    Vec3 leftAt{}, rightAt{};
    for (float h : heights) {
        Vec3 from = b->centre + along * ahead + Vec3{0, h, 0};
        Vec3 p;
        if (float d = Ray(physics, from, side * -1.0f, kAcrossReach, b->capsule, &p); d < left)
            left = d, leftAt = p;
        if (float d = Ray(physics, from, side, kAcrossReach, b->capsule, &p); d < right)
            right = d, rightAt = p;
    }
    if (left >= kAcrossReach || right >= kAcrossReach) return std::nullopt;  // open on a side
    Passage out;
    out.width = left + right;
    out.at = {b->centre.x + along.x * ahead, b->centre.z + along.z * ahead};
    out.left = NameAt(world_, leftAt, b->capsule);
    out.right = NameAt(world_, rightAt, b->capsule);
    return out;
}

// Casts a 7 by 7 grid of rays through the middle share of the screen and keeps the least depth.
// The view is taken as level, since only the yaw turns it.
float ClearanceCheck::NearestInView(Vec3 centre, float yawDegrees, std::string* what) const {
    auto b = SeeBody(world_);
    if (!b) return kViewReach;
    Vec3 eye = centre + Quat::Euler(0, yawDegrees, 0) * b->eye;
    float fov = b->camera ? b->camera->fieldOfView : 60.0f;
    // Half the view's height and width at a depth of 1 m. A field of view of 60 degrees gives
    // 0.577, and 1.026 across at 16:9.
    float tanV = std::tan(fov * 0.5f * kDegToRad), tanH = tanV * rules_.aspect;
    Vec3 forward = Heading(yawDegrees), right{forward.z, 0, -forward.x}, up{0, 1, 0};
    float nearest = kViewReach;
    Vec3 nearestAt{};
    for (int i = 0; i < kViewSamples; ++i)
        for (int j = 0; j < kViewSamples; ++j) {
            // Runs from -viewShare to +viewShare: with 0.8 the seven columns go from -0.8 through
            // 0 to 0.8, leaving out the outer tenth of the screen on each side.
            float u = rules_.viewShare * (2.0f * float(i) / float(kViewSamples - 1) - 1.0f);
            float v = rules_.viewShare * (2.0f * float(j) / float(kViewSamples - 1) - 1.0f);
            Vec3 dir = (forward + right * (u * tanH) + up * (v * tanV)).Normalized();
            Vec3 p;
            // The dot product turns length along a slanted ray into distance straight ahead, so a
            // flat wall 0.4 m in front counts as 0.4 in every ray that meets it, not more toward
            // the edges.
            float depth = Ray(world_.physics(), eye, dir, kViewReach, b->capsule, &p) *
                          Dot(dir, forward);  // as a depth buffer holds it
            if (depth < nearest) nearest = depth, nearestAt = p;
        }
    if (what && nearest < kViewReach) *what = NameAt(world_, nearestAt, b->capsule);
    return nearest;
}

// Moves the whole body, not a ray, so the view is judged from where the player's radius would
// really stop it. `at` is left untouched when there is nothing to press against.
float ClearanceCheck::NearestInViewAgainstWall(float yawDegrees, std::string* what,
                                               Vec2* at) const {
    auto b = SeeBody(world_);
    if (!b) return kViewReach;
    Vec3 dir = Heading(yawDegrees);
    SweepHit hit = world_.physics().SweepCapsule(b->radius, b->height, b->centre,
                                                 b->centre + dir * kWallReach, b->capsule);
    // Nothing near, or a step the player would climb rather than press against.
    if (!hit.hit || std::fabs(hit.normal.y) > 0.5f) return kViewReach;
    // The skin is taken off the travel: a hit at half of 3 m moves the centre 1.49 m. The floor of
    // zero keeps a body already touching the wall from being moved backwards.
    Vec3 stop = b->centre + dir * std::max(0.0f, hit.fraction * kWallReach - kSkin);
    if (at) *at = {stop.x, stop.z};
    return NearestInView(stop, yawDegrees, what);
}

// Tries yaws 0, 45, 90 and on to 315, and stops at the first that brings something too near the
// camera.
std::optional<std::string> ClearanceCheck::PressAgainstWalls() {
    for (int k = 0; k < kProbeDirections; ++k) {
        float yaw = 360.0f * float(k) / float(kProbeDirections);
        std::string what;
        Vec2 at{};
        float d = NearestInViewAgainstWall(yaw, &what, &at);
        if (d < rules_.nearestView)
            return "walking into " + what + " at (" + Num(at.x) + ", " + Num(at.y) + "), facing " +
                   std::to_string(int(yaw)) + " degrees, the view's centre is " + Num(d) +
                   " m from the camera (it must stay at least " + Num(rules_.nearestView) +
                   " m away)";
    }
    return std::nullopt;
}

std::optional<std::string> ClearanceCheck::Walked(Vec2 heading) {
    auto b = SeeBody(world_);
    if (!b) return std::nullopt;
    Vec2 here{b->centre.x, b->centre.z};
    if (!lastProbe_ ||
        std::hypot(here.x - lastProbe_->x, here.y - lastProbe_->y) >= rules_.probeEvery) {
        // Set before pressing, so a failure found here is not measured again on the next frame
        // from the same spot.
        lastProbe_ = here;
        if (auto tight = PressAgainstWalls()) return tight;
    }
    // The full width wanted: radius 0.3 and 0.1 to spare give 0.8 m. A passage of exactly that
    // width passes.
    float need = 2 * (b->radius + rules_.doorSpare);
    // Where the player stands, and just before its front, so that a place too
    // narrow to enter is named rather than walked into.
    std::optional<Passage> p;
    // The narrower of the two places is kept; with a radius of 0.3 they are 0 and 0.35 m along the
    // heading. A place that cannot be measured, or is open on a side, drops out.
    for (float ahead : {0.0f, b->radius + 0.05f})
        if (auto q = MeasureAcross(heading, ahead); q && (!p || q->width < p->width)) p = q;
    if (!p || p->width >= need) return std::nullopt;
    return "the way between " + p->left + " and " + p->right + " at (" + Num(p->at.x) + ", " +
           Num(p->at.y) + ") is " + Num(p->width) + " m wide: the player (radius " +
           Num(b->radius) + " m) needs " + Num(need) + " m, " + Num(rules_.doorSpare) +
           " m to spare on each side";
}

}  // namespace gloam::walkthrough
