// The first-person character controller: a kinematic capsule moved by
// convex sweeps at every physics step, so no frame duration can carry it
// through a wall.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics_world.h"
#include "engine/services/player_settings.h"
#include "platform/character.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gloam {
namespace {

// The controller reads the input of its own object's world.
bool Pressed(World& w, std::string_view button) {
    return w.input().virtuals().ButtonPressed(button, w.input());
}
float Axis(World& w, std::string_view axis) {
    return w.input().virtuals().AxisValue(axis, w.input());
}

constexpr float kSkin = 0.01f;              // gap kept between the capsule and what it touches
constexpr float kGroundProbe = 0.05f;       // ground this close below the feet is stood on
constexpr float kMinGroundNormalY = 0.64f;  // floors steeper than about 50 degrees are slid down
constexpr float kMinLedgeNormalY = 0.35f;   // a ledge's edge under the feet, not beside them
constexpr float kMaxFallSpeed = 50.0f;
constexpr int kSlideIterations = 4;
constexpr Vec3 kForward{0, 0, 1};  // cameras and players look along local +z
constexpr Vec3 kRight{1, 0, 0};

CharacterController::LookMaker gLookMaker = nullptr;

Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v.Normalized();
}

struct CapsuleSize {
    float radius, height;
};

// A capsule the sweeps can take whatever the scale: a zero, denormal or NaN
// size becomes a millimetre, an infinite one a kilometre.
float SoundSize(float v) {
    if (std::isnan(v)) return 1e-3f;
    return std::clamp(v, 1e-3f, 1e3f);
}

CapsuleSize SizeOf(const CapsuleCollider& c) {
    Vec3 s = c.Object().WorldScale();
    float r = SoundSize(std::fabs(c.radius) * std::max(std::fabs(s.x), std::fabs(s.z)));
    return {r, std::max(2 * r, SoundSize(std::fabs(c.height) * std::fabs(s.y)))};
}

// Sweeps of one capsule through the level.
struct Mover {
    const PhysicsWorld& physics;
    CapsuleSize size;
    const Collider* self;

    // How far the capsule can go from `from` along the unit `dir`, up to `len`.
    float Reach(Vec3 from, Vec3 dir, float len, SweepHit& hit) const {
        // The sweep reaches a skin further, so the capsule never stops touching
        // anything: sweeps that start in contact can miss it.
        hit =
            physics.SweepCapsule(size.radius, size.height, from, from + dir * (len + kSkin), self);
        if (!hit.hit) return len;
        return std::clamp(hit.fraction * (len + kSkin) - kSkin, 0.0f, len);
    }

    // Moves by `delta`, sliding along what it meets.
    Vec3 Slide(Vec3 from, Vec3 delta, bool horizontal) const {
        Vec3 c = from;
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = delta.Length();
            if (len < 1e-6f) break;
            Vec3 dir = delta / len;
            SweepHit hit;
            float travel = Reach(c, dir, len, hit);
            c += dir * travel;
            if (hit.hit && horizontal && std::fabs(hit.normal.y) < 0.5f) {
                // Keep the skin off a wall itself, not only along the way: a slanting
                // move stopped a skin short lies closer than that, and the slide
                // along the wall from there catches at once (a door jamb's edge).
                Vec3 away{hit.normal.x, 0, hit.normal.z};
                away = away.Normalized();
                if (Dot(away, dir) > 0) away = -away;
                c += away * (kSkin * (1.0f - std::fabs(Dot(away, dir))));
            }
            if (!hit.hit) break;
            Vec3 n = hit.normal;
            if (Dot(n, dir) > 0) n = -n;
            if (horizontal) n.y = 0;
            n = n.Normalized();
            if (n == Vec3{}) break;
            Vec3 rest = dir * (len - travel);
            rest -= n * Dot(rest, n);
            if (horizontal) rest.y = 0;
            delta = rest;
        }
        return c;
    }
};

}  // namespace

CharacterController::CharacterController() {
    if (gLookMaker) look_ = gLookMaker();
}

CharacterController::~CharacterController() = default;

CharacterController::LookMaker CharacterController::SetLookMaker(LookMaker make) {
    return std::exchange(gLookMaker, make);
}

CapsuleCollider* CharacterController::Capsule() const {
    return capsule_.TryGet();
}

void CharacterController::OnLiveChanged(bool live) {
    World& w = Object().world();
    w.TrackCharacter(*this, live);
    if (!live) return;
    jumpQueued_ = false;
    verticalSpeed_ = 0;
    if (!capsule_.IsAlive()) {
        // The player's body for the zones; a player placed without one gets one.
        capsule_ = Object().Find<CapsuleCollider>();
        if (!capsule_.IsAlive()) {
            auto& c = Object().Add<CapsuleCollider>();
            c.radius = 0.3f;
            c.height = 1.8f;
            c.isBody = true;
            capsule_ = Ref<CapsuleCollider>(&c);
        }
    }
    if (looked_) resumedInFrame_ = w.frameCount();
    if (!looked_ && LookReady()) {
        looked_ = true;
        look_->Init(Object(), camera.get());
    }
}

// Without a camera there is nothing to look with; the level check reports it.
bool CharacterController::LookReady() const {
    return look_ && camera.IsAlive();
}

void CharacterController::LookFrame() {
    World& w = Object().world();
    World::Running running(w);  // the look is game code: its platform calls reach this world
    if (w.frameDuration() > 0 && Pressed(w, "Jump")) jumpQueued_ = true;
    if (!LookReady()) return;
    if (!looked_) {
        looked_ = true;
        look_->Init(Object(), camera.get());
    }
    // Switched back on in this frame: what scripts set while it was off is
    // seen for this frame, and the look's targets hold again from the next.
    if (resumedInFrame_ == w.frameCount()) return;
    look_->LookRotation(Object(), camera.get());
    // The player's field of view setting holds for the camera looked through.
    if (Camera* cam = camera->FindPtr<Camera>())
        cam->fieldOfView = SettingValue(w.prefs(), SettingKeys::kFieldOfView);
}

void CharacterController::RecoverFromPenetration() {
    // A door closing on the player or a script placing it inside a wall:
    // push the capsule out before it moves, so its sweeps start clear.
    const PhysicsWorld& ph = Object().world().physics();
    CapsuleSize size = SizeOf(*capsule_);
    for (int i = 0; i < 4; ++i) {
        Vec3 at = Object().TransformPoint(capsule_->center);
        Vec3 push = ph.CapsulePush(size.radius, size.height, at, capsule_.TryGet());
        if (push.Length() < 1e-4f) return;
        Object().SetPosition(Object().Position() + push * 1.05f);
    }
}

void CharacterController::Step(float dt) {
    World& w = Object().world();
    World::Running running(w);
    if (LookReady() && looked_) look_->UpdateCursorLock();
    if (Pressed(w, "Jump")) jumpQueued_ = true;
    if (!capsule_.IsAlive() || dt <= 0) return;

    PhysicsWorld& ph = w.physics();
    ph.SyncTransforms();
    RecoverFromPenetration();
    const Mover mover{ph, SizeOf(*capsule_), capsule_.TryGet()};
    // What the player asks for, in the character's own frame (it looks along
    // its local +z, as the camera does); diagonals are no faster than straight moves.
    Quat rot = Object().Rotation();
    Vec3 wish =
        Flat(rot * kRight) * Axis(w, "Horizontal") + Flat(rot * kForward) * Axis(w, "Vertical");
    if (wish.Length() > 1) wish = wish.Normalized();
    Vec3 horizontal = wish * (walkSpeed * dt);

    if (jumpQueued_ && grounded_) {
        // Half a step of gravity more, so the discrete arc tops out at jumpHeight.
        verticalSpeed_ = std::sqrt(2 * gravity * std::max(0.0f, jumpHeight)) + 0.5f * gravity * dt;
        grounded_ = false;
    }
    jumpQueued_ = false;
    verticalSpeed_ = std::max(-kMaxFallSpeed, verticalSpeed_ - gravity * dt);

    const Vec3 start = Object().TransformPoint(capsule_->center);
    Vec3 c = start;

    // Up: the step height (to walk onto ledges) and the rise of a jump.
    float lift = grounded_ ? stepHeight : 0.0f;
    float rise = std::max(0.0f, verticalSpeed_ * dt);
    float lifted = 0;
    if (lift + rise > 0) {
        SweepHit hit;
        lifted = mover.Reach(c, {0, 1, 0}, lift + rise, hit);
        if (hit.hit && verticalSpeed_ > 0 && lifted < lift + rise) verticalSpeed_ = 0;  // a ceiling
        c.y += lifted;
    }

    c = mover.Slide(c, horizontal, true);

    // Down: back by the step height, the fall of this step, and a little more
    // to find the ground.
    float drop = std::min(lifted, lift) + std::max(0.0f, -verticalSpeed_ * dt);
    grounded_ = false;
    if (verticalSpeed_ <= 0 || lift > 0) {
        SweepHit hit;
        float travel = mover.Reach(c, {0, -1, 0}, drop + kGroundProbe, hit);
        Vec3 n = hit.normal.y < 0 ? -hit.normal : hit.normal;
        // Walking onto a ledge meets its edge at a slant; that is ground too.
        bool ground = hit.hit && (n.y >= kMinGroundNormalY || (lift > 0 && n.y > kMinLedgeNormalY));
        if (ground) {
            c.y -= travel;
            grounded_ = true;
            verticalSpeed_ = std::max(0.0f, verticalSpeed_);
        } else {
            float fall = std::min(travel, drop);
            c.y -= fall;
            // Too steep to stand on: slide down along it.
            if (hit.hit && fall < drop) c = mover.Slide(c, Vec3{0, -(drop - fall), 0}, false);
        }
    }

    Object().SetPosition(Object().Position() + (c - start));
}

}  // namespace gloam
