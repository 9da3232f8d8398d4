#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/world.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam {
namespace {

enum Group : int { kStatic = 1, kBody = 2, kZone = 4, kQuery = 8 };

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 Gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

struct ColliderImpl {
    Collider* owner = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    uint64_t serial = 0;
    uint32_t syncedVersion = 0;
    Vec3 builtScale{0, 0, 0};
    bool inWorld = false;
    // Zones: colliders inside after the last step, by serial.
    std::vector<std::pair<uint64_t, Handle>> inside;
};

ColliderImpl* ImplOf(const Collider& c) {
    return static_cast<ColliderImpl*>(c.impl);
}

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
        push += (a->getCollisionObject() == probe ? n : -n) * depth;
        return 0;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld collision{&dispatcher, &broadphase, &config};
    std::vector<ColliderImpl*> all;    // in the world
    std::vector<ColliderImpl*> zones;  // by serial
    uint64_t nextSerial = 1;
    struct Event {
        Handle zone, other;
    };
    std::vector<std::pair<ColliderImpl*, ColliderImpl*>> pairs;
    std::vector<Event> exits, enters, stays;

    explicit Impl(World& w) : world(w) { collision.setForceUpdateAllAabbs(false); }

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
        if (!force && ci.syncedVersion == o.TransformVersion()) return;
        ci.syncedVersion = o.TransformVersion();
        Vec3 scale = o.WorldScale();
        if (!(scale == ci.builtScale)) {
            bool was = ci.inWorld;
            if (was) collision.removeCollisionObject(&ci.object);
            ci.shape = MakeShape(*ci.owner, scale);
            ci.object.setCollisionShape(ci.shape.get());
            ci.builtScale = scale;
            ci.object.setWorldTransform(PoseOf(*ci.owner));
            if (was) AddToBullet(ci);
            return;
        }
        ci.object.setWorldTransform(PoseOf(*ci.owner));
        if (ci.inWorld) collision.updateSingleAabb(&ci.object);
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
        collision.addCollisionObject(&ci.object, group, mask);
        ci.inWorld = true;
    }
};

PhysicsWorld::PhysicsWorld(World& w) : impl_(std::make_unique<Impl>(w)) {}

PhysicsWorld::~PhysicsWorld() {
    for (ColliderImpl* ci : impl_->all) {
        impl_->collision.removeCollisionObject(&ci->object);
        ci->inWorld = false;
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
    if (ci->inWorld) return;
    ci->serial = impl_->nextSerial++;
    ci->builtScale = {0, 0, 0};
    impl_->Sync(*ci, true);
    impl_->AddToBullet(*ci);
    impl_->all.push_back(ci);
    if (c.isZone) impl_->zones.push_back(ci);  // serials only grow: stays sorted
}

void PhysicsWorld::Remove(Collider& c) {
    auto* ci = ImplOf(c);
    if (!ci || !ci->inWorld) return;
    impl_->collision.removeCollisionObject(&ci->object);
    ci->inWorld = false;
    ci->inside.clear();
    auto& all = impl_->all;
    all.erase(std::remove(all.begin(), all.end(), ci), all.end());
    auto& zones = impl_->zones;
    zones.erase(std::remove(zones.begin(), zones.end(), ci), zones.end());
}

void PhysicsWorld::Rebuild(Collider& c) {
    auto* ci = ImplOf(c);
    if (!ci || !ci->inWorld) return;
    Remove(c);
    Add(c);
}

void PhysicsWorld::SyncTransforms() {
    for (ColliderImpl* ci : impl_->all) impl_->Sync(*ci, false);
}

void PhysicsWorld::Step() {
    Impl& m = *impl_;
    SyncTransforms();
    // Manifolds persist between steps; clear them so exits are exact.
    for (int i = 0; i < m.dispatcher.getNumManifolds(); ++i)
        m.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    m.collision.performDiscreteCollisionDetection();

    m.pairs.clear();
    for (int i = 0; i < m.dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* pm = m.dispatcher.getManifoldByIndexInternal(i);
        auto* a = static_cast<ColliderImpl*>(pm->getBody0()->getUserPointer());
        auto* b = static_cast<ColliderImpl*>(pm->getBody1()->getUserPointer());
        if (!a || !b) continue;
        if (!a->owner->isZone) std::swap(a, b);
        if (!a->owner->isZone || b->owner->isZone || !b->owner->isBody) continue;
        bool touching = false;
        for (int k = 0; k < pm->getNumContacts() && !touching; ++k)
            touching = pm->getContactPoint(k).getDistance() <= 0.0f;
        if (touching) m.pairs.emplace_back(a, b);
    }
    std::sort(m.pairs.begin(), m.pairs.end(), [](auto& x, auto& y) {
        return x.first->serial != y.first->serial ? x.first->serial < y.first->serial
                                                  : x.second->serial < y.second->serial;
    });
    m.pairs.erase(std::unique(m.pairs.begin(), m.pairs.end()), m.pairs.end());

    m.exits.clear();
    m.enters.clear();
    m.stays.clear();
    std::vector<std::pair<uint64_t, Handle>> now;
    size_t p = 0;
    for (ColliderImpl* z : m.zones) {
        if (z->inside.empty() && (p >= m.pairs.size() || m.pairs[p].first != z)) continue;
        now.clear();
        while (p < m.pairs.size() && m.pairs[p].first == z) {
            now.emplace_back(m.pairs[p].second->serial, m.pairs[p].second->owner->handle());
            ++p;
        }
        Handle zh = z->owner->handle();
        // Both lists are sorted by serial: one merge gives exits and enters.
        size_t i = 0, j = 0;
        while (i < z->inside.size() || j < now.size()) {
            if (j >= now.size() || (i < z->inside.size() && z->inside[i].first < now[j].first)) {
                m.exits.push_back({zh, z->inside[i++].second});
            } else if (i >= z->inside.size() || now[j].first < z->inside[i].first) {
                m.enters.push_back({zh, now[j++].second});
            } else {
                ++i;
                ++j;
            }
        }
        for (auto& n : now) m.stays.push_back({zh, n.second});
        z->inside = now;
    }

    auto deliver = [&](const std::vector<Impl::Event>& events, int which) {
        for (const Impl::Event& e : events) {
            auto* zone = static_cast<Collider*>(detail::Resolve(e.zone));
            auto* other = static_cast<Collider*>(detail::Resolve(e.other));
            if (!zone || !other || !zone->IsLive()) continue;
            m.world.DeliverZoneMoment(*zone, *other, which);
        }
    };
    deliver(m.exits, 2);
    deliver(m.enters, 0);
    deliver(m.stays, 1);
}

SweepHit PhysicsWorld::SweepCapsule(float radius, float height, Vec3 from, Vec3 to,
                                    const Collider* ignore) const {
    SweepHit out;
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
    if (auto* ci = ImplOf(zone))
        for (auto& [serial, h] : ci->inside)
            if (auto* c = static_cast<Collider*>(detail::Resolve(h))) out.push_back(c);
    return out;
}

size_t PhysicsWorld::ZoneCount() const {
    return impl_->zones.size();
}

// Collider lifetime: the engine data lives with the component.
Collider::~Collider() {
    if (impl) {
        if (auto* w = World::CurrentOrNull()) w->physics().Remove(*this);
        delete static_cast<ColliderImpl*>(impl);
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
