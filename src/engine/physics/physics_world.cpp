/*
 * Keeps a Bullet collision object for each collider, answers capsule queries against level
 * geometry and bodies, and works out which bodies each zone holds. Add gives a collider its
 * ColliderImpl and a serial, and Sync carries the game object's pose and scale over to Bullet.
 * Step runs a fixed chain: sync, detect, gather zone and body pairs, compare them with each zone's
 * inside list. Pairs and events are ordered by serial, not by pointer or list position, so their
 * order follows from the order of the Adds.
 */
#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics.h"

namespace gloam {
namespace {

// Bullet pairs two objects only if each one's group is in the other's mask. With the masks set in
// AddToBullet, a step pairs zones with bodies and nothing else, while queries reach bodies and
// level geometry but no zone.
enum Group : int { kStatic = 1, kBody = 2, kZone = 4, kQuery = 8 };

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 Gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Engine side of a Collider, reached through its impl pointer. The first Add makes it, it outlives
// Remove so the collider can join again, and Release frees it. It must stay at one address, since
// Bullet and the world's lists hold pointers to it.
struct ColliderImpl {
    Collider* owner = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    uint64_t serial = 0;
    uint32_t syncedVersion = 0;
    Vec3 builtScale{0, 0, 0};
    // The world it is in (null when in none): removal goes there, never to
    // whichever world ran last.
    PhysicsWorld::Impl* world = nullptr;
    size_t slot = 0;          // index in world->all
    bool listedZone = false;  // in PhysicsWorld::Impl::zones
    // Zones: colliders inside after the last step, by serial.
    std::vector<std::pair<uint64_t, Handle>> inside;
};

ColliderImpl* ImplOf(const Collider& c) {
    return static_cast<ColliderImpl*>(c.impl);
}

// The scale is baked into the shape. It is taken as absolute, so a mirrored object has positive
// sizes, and radii and half extents are held at 0.001 or more.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale) {
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (c.shape) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(btVector3(std::max(1e-3f, c.halfExtents.x * s.x),
                                                          std::max(1e-3f, c.halfExtents.y * s.y),
                                                          std::max(1e-3f, c.halfExtents.z * s.z)));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(1e-3f, c.radius * std::max({s.x, s.y, s.z})));
        case ShapeKind::Capsule: {
            float r = std::max(1e-3f, c.radius * std::max(s.x, s.z));
            // Bullet's capsule height leaves out the two caps: height 1.8 and radius 0.3 give 1.8
            // - 0.6 = 1.2. At a y scale of 0.25 it would be 0.45 - 0.6, so it is held at 0 and the
            // capsule becomes a ball.
            float h = std::max(0.0f, c.height * s.y - 2 * r);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Closest hit of a sweep, skipping one collider.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* ignore;
    SweepCallback(const btVector3& a, const btVector3& b, const btCollisionObject* ig)
        : ClosestConvexResultCallback(a, b), ignore(ig) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kStatic | kBody;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* ignore;
    bool hit = false;
    OverlapCallback(const btCollisionObject*, const btCollisionObject* ig) : ignore(ig) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kStatic | kBody;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < -1e-4f) hit = true;
        return 0;
    }
};

// Sums, over the contacts deeper than a hair, the move that separates the probe.
struct PushCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const btCollisionObject* ignore;
    btVector3 push{0, 0, 0};
    PushCallback(const btCollisionObject* p, const btCollisionObject* ig) : probe(p), ignore(ig) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kStatic | kBody;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -cp.getDistance();
        if (depth < 1e-4f) return 0;
        // The normal on B points from B toward A.
        btVector3 n = cp.m_normalWorldOnB;
        // Bullet may hand over the probe as either A or B, so the normal is turned to point toward
        // the probe. With the probe as A, 0.05 deep in a floor, n is (0, 1, 0) and push grows by
        // (0, 0.05, 0).
        push += (a->getCollisionObject() == probe ? n : -n) * depth;
        return 0;
    }
};

using ZonePair = std::pair<ColliderImpl*, ColliderImpl*>;  // zone, body

// A zone's inside list against the bodies touching it now (both sorted by
// serial): one merge gives the exits and the enters.
void MergeInside(const std::vector<std::pair<uint64_t, Handle>>& before,
                 const std::vector<std::pair<uint64_t, Handle>>& now, Handle zone,
                 std::vector<ZoneEvent>& exits, std::vector<ZoneEvent>& enters) {
    // With serials 2 and 5 before and 5 and 7 now: 2 < 5 gives an exit for 2, 5 is in both and
    // gives nothing, and 7 is left once before runs out, which gives an enter. Both lists need
    // rising serials without repeats.
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j >= now.size() || (i < before.size() && before[i].first < now[j].first)) {
            exits.push_back({zone, before[i++].second, ZoneMoment::Exit});
        } else if (i >= before.size() || now[j].first < before[i].first) {
            enters.push_back({zone, now[j++].second, ZoneMoment::Enter});
        } else {
            ++i;
            ++j;
        }
    }
}

}  // namespace

// Member order matters: collision is built from the three members above it and, being declared
// after them, is destroyed before them.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld collision{&dispatcher, &broadphase, &config};
    std::vector<ColliderImpl*> all;    // in the world
    std::vector<ColliderImpl*> zones;  // by serial
    uint64_t nextSerial = 1;
    std::vector<ZonePair> pairs;
    std::vector<std::pair<uint64_t, Handle>> now;  // reused for each zone
    std::vector<ZoneEvent> events, enters, stays;

    // Detection then refreshes bounds only for active objects, which leaves the bounds of zones
    // and level geometry to Sync.
    Impl() { collision.setForceUpdateAllAabbs(false); }

    // Contacts of a capsule probe at `at` with the level, gathered by a Callback
    // made from the probe (only compared, never kept) and the collider to skip.
    template <class Callback>
    Callback TestCapsule(float radius, float height, Vec3 at, const Collider* ignore) {
        btCapsuleShape shape(radius, std::max(0.0f, height - 2 * radius));
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(Bt(at));
        probe.setWorldTransform(t);
        const btCollisionObject* ig =
            ignore && ImplOf(*ignore) ? &ImplOf(*ignore)->object : nullptr;
        Callback cb(&probe, ig);
        collision.contactTest(&probe, cb);
        return cb;
    }

    // The shape turns with its object, so a capsule collider tilts with it, unlike the upright
    // probes of the queries.
    btTransform PoseOf(const Collider& c) const {
        const GameObject& o = c.Object();
        Quat r = o.Rotation();
        Vec3 p = o.TransformPoint(c.center);
        btTransform t;
        t.setOrigin(Bt(p));
        t.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
        return t;
    }

    void Sync(ColliderImpl& ci, bool force) {
        const GameObject& o = ci.owner->Object();
        // An object that has not moved costs one comparison. Add forces the update, because the
        // collider's fields may have changed while the transform version stayed the same.
        if (!force && ci.syncedVersion == o.TransformVersion()) return;
        ci.syncedVersion = o.TransformVersion();
        Vec3 scale = o.WorldScale();
        if (!(scale == ci.builtScale)) {
            bool was = ci.world != nullptr;
            // The assignment below frees the old shape, so the object leaves Bullet first, which
            // also drops the pairs cached for it. Its serial, slot and inside list stay as they
            // are.
            if (was) collision.removeCollisionObject(&ci.object);
            ci.shape = MakeShape(*ci.owner, scale);
            ci.object.setCollisionShape(ci.shape.get());
            ci.builtScale = scale;
            // The pose is set before the object is added again, since Bullet computes its bounds
            // at that moment.
            ci.object.setWorldTransform(PoseOf(*ci.owner));
            if (was) AddToBullet(ci);
            return;
        }
        ci.object.setWorldTransform(PoseOf(*ci.owner));
        if (ci.world) collision.updateSingleAabb(&ci.object);
    }

    void DetectOverlaps() {
        // Manifolds persist between steps; clear them so exits are exact.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            dispatcher.getManifoldByIndexInternal(i)->clearManifold();
        collision.performDiscreteCollisionDetection();
    }

    // Every zone touching a body, sorted by zone serial, then body serial.
    void GatherPairs() {
        pairs.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
            auto* a = static_cast<ColliderImpl*>(pm->getBody0()->getUserPointer());
            auto* b = static_cast<ColliderImpl*>(pm->getBody1()->getUserPointer());
            if (!a || !b) continue;
            if (!a->owner->isZone) std::swap(a, b);
            if (!a->owner->isZone || b->owner->isZone || !b->owner->isBody) continue;
            bool touching = false;
            // A manifold can hold points that are still slightly apart, so its existence proves no
            // contact; one point at distance 0 or less does.
            for (int k = 0; k < pm->getNumContacts() && !touching; ++k)
                touching = pm->getContactPoint(k).getDistance() <= 0.0f;
            if (touching) pairs.emplace_back(a, b);
        }
        std::sort(pairs.begin(), pairs.end(), [](const ZonePair& x, const ZonePair& y) {
            return x.first->serial != y.first->serial ? x.first->serial < y.first->serial
                                                      : x.second->serial < y.second->serial;
        });
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    }

    // Each zone's new inside list and its moments: exits, then enters, then stays.
    void UpdateZones() {
        events.clear();
        enters.clear();
        stays.clear();
        // pairs and zones are both in serial order, so p walks the pairs once across all zones. A
        // body that has just entered gets a Stay in the same step too, since stays are made from
        // the full now list.
        size_t p = 0;
        for (ColliderImpl* z : zones) {
            if (z->inside.empty() && (p >= pairs.size() || pairs[p].first != z)) continue;
            now.clear();
            for (; p < pairs.size() && pairs[p].first == z; ++p)
                now.emplace_back(pairs[p].second->serial, pairs[p].second->owner->handle());
            Handle zh = z->owner->handle();
            MergeInside(z->inside, now, zh, events, enters);
            for (auto& n : now) stays.push_back({zh, n.second, ZoneMoment::Stay});
            z->inside = now;
        }
        events.insert(events.end(), enters.begin(), enters.end());
        events.insert(events.end(), stays.begin(), stays.end());
    }

    void AddToBullet(ColliderImpl& ci) {
        const Collider& c = *ci.owner;
        int group, mask;
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (c.isZone) {
            group = kZone;
            mask = kBody;
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        } else if (c.isBody) {
            group = kBody;
            mask = kZone | kQuery;
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            group = kStatic;
            mask = kQuery;
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        }
        ci.object.setCollisionFlags(flags);
        // Only bodies are active: Bullet then refreshes only their bounds each
        // step, and zones and level geometry, which move only when their
        // objects do (Sync updates them then), never pair among themselves.
        ci.object.forceActivationState(c.isBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        collision.addCollisionObject(&ci.object, group, mask);
        ci.world = this;
    }

    // Must be called on the world that holds the collider. A zone taken out drops its inside list
    // without exits, while a body taken out stays in the lists of its zones until the next Step,
    // which reports the exit.
    void Take(ColliderImpl& ci) {
        collision.removeCollisionObject(&ci.object);
        ci.world = nullptr;
        ci.inside.clear();
        // A scene clear removes every collider: no search through the lists.
        all[ci.slot] = all.back();
        // The last entry fills the gap: taking A from [A, B, C] leaves [C, B] with C's slot set to
        // 0. If ci is itself the last, it is copied onto itself and popped.
        all[ci.slot]->slot = ci.slot;
        all.pop_back();
        if (ci.listedZone) {
            ci.listedZone = false;
            auto it = std::lower_bound(
                zones.begin(), zones.end(), ci.serial,
                [](const ColliderImpl* z, uint64_t serial) { return z->serial < serial; });
            if (it != zones.end() && *it == &ci) zones.erase(it);
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders that outlive the world (their objects leaked or not yet
    // destroyed) are left in no world.
    for (ColliderImpl* ci : impl_->all) {
        // The Bullet objects belong to the colliders, so they are detached while the collision
        // world still exists. Clearing world makes a later Release skip Take, which would reach
        // into a destroyed Impl.
        impl_->collision.removeCollisionObject(&ci->object);
        ci->world = nullptr;
        ci->listedZone = false;
        ci->inside.clear();
    }
}

void PhysicsWorld::Add(Collider& c) {
    auto* ci = ImplOf(c);
    if (!ci) {
        ci = new ColliderImpl();
        ci->owner = &c;
        ci->object.setUserPointer(ci);
        c.impl = ci;
    }
    if (ci->world == impl_.get()) return;
    if (ci->world) ci->world->Take(*ci);  // a Bullet object lives in one world at a time
    // Replaced only after Take, which finds a zone in its old world's list by the old serial.
    ci->serial = impl_->nextSerial++;
    // Zero differs from any nonzero scale, so Sync then builds the shape again from the collider's
    // present fields.
    ci->builtScale = {0, 0, 0};
    impl_->Sync(*ci, true);
    impl_->AddToBullet(*ci);
    ci->slot = impl_->all.size();
    impl_->all.push_back(ci);
    ci->listedZone = c.isZone;
    if (c.isZone) impl_->zones.push_back(ci);  // serials only grow: stays sorted
}

void PhysicsWorld::Remove(Collider& c) {
    auto* ci = ImplOf(c);
    if (ci && ci->world == impl_.get()) impl_->Take(*ci);
}

void PhysicsWorld::Rebuild(Collider& c) {
    auto* ci = ImplOf(c);
    if (!ci || ci->world != impl_.get()) return;
    // The collider comes back with a new serial: a rebuilt body that stays in a zone gives an exit
    // and an enter in the next Step, and a rebuilt zone gives its enters again.
    Remove(c);
    Add(c);
}

void PhysicsWorld::SyncTransforms() {
    for (ColliderImpl* ci : impl_->all) impl_->Sync(*ci, false);
}

// Each stage reads what the one before it left: poses, then manifolds, then sorted pairs. The
// result is a member vector that the next Step clears and refills.
const std::vector<ZoneEvent>& PhysicsWorld::Step() {
    SyncTransforms();
    impl_->DetectOverlaps();
    impl_->GatherPairs();
    impl_->UpdateZones();
    return impl_->events;
}

SweepHit PhysicsWorld::SweepCapsule(float radius, float height, Vec3 from, Vec3 to,
                                    const Collider* ignore) const {
    SweepHit out;
    // A sweep of no length reports no hit even where the capsule already overlaps something;
    // CapsuleOverlaps answers that.
    if (from == to) return out;
    btCapsuleShape shape(radius, std::max(0.0f, height - 2 * radius));
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(Bt(from));
    b.setOrigin(Bt(to));
    const btCollisionObject* ig = ignore && ImplOf(*ignore) ? &ImplOf(*ignore)->object : nullptr;
    SweepCallback cb(Bt(from), Bt(to), ig);
    impl_->collision.convexSweepTest(&shape, a, b, cb, 0.0f);
    if (cb.hasHit()) {
        out.hit = true;
        out.fraction = cb.m_closestHitFraction;
        out.normal = Gl(cb.m_hitNormalWorld);
        out.point = Gl(cb.m_hitPointWorld);
    }
    return out;
}

bool PhysicsWorld::CapsuleOverlaps(float radius, float height, Vec3 at,
                                   const Collider* ignore) const {
    return impl_->TestCapsule<OverlapCallback>(radius, height, at, ignore).hit;
}

Vec3 PhysicsWorld::CapsulePush(float radius, float height, Vec3 at, const Collider* ignore) const {
    return Gl(impl_->TestCapsule<PushCallback>(radius, height, at, ignore).push);
}

std::vector<Collider*> PhysicsWorld::Inside(const Collider& zone) const {
    std::vector<Collider*> out;
    // The list dates from the last Step, so a collider destroyed since may still be in it; an
    // entry whose handle does not resolve is left out.
    if (auto* ci = ImplOf(zone))
        for (auto& [serial, h] : ci->inside)
            if (auto* c = static_cast<Collider*>(detail::Resolve(h))) out.push_back(c);
    return out;
}

size_t PhysicsWorld::ZoneCount() const {
    return impl_->zones.size();
}

void PhysicsWorld::Release(Collider& c) {
    auto* ci = ImplOf(c);
    // Goes by the collider's own world pointer, which is why the method can be static. Bullet must
    // let go of the object before it is deleted; for a collider that was never added, ci is null
    // and delete does nothing.
    if (ci && ci->world) ci->world->Take(*ci);
    delete ci;
    c.impl = nullptr;
}

}  // namespace gloam
