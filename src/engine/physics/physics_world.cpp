#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/core/world_place.h"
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

struct ColliderImpl {
    Collider* owner = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    uint64_t serial = 0;
    uint32_t syncedVersion = 0;
    Vec3 builtScale{0, 0, 0};
    bool built = false;     // shape made (or found impossible) for builtScale
    bool inBullet = false;  // the Bullet object is in the collision world
    bool leftOut = false;   // no sound shape or pose: kept out of Bullet, said once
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

// A size Bullet can take: positive, finite and not so small that its
// arithmetic runs into denormals (a scale of 0, -0, 1e-40, NaN or infinity
// makes none).
bool Sound(float v) {
    return std::isnormal(v);
}

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}

// The shape of a collider at a world scale, or null when the scale or the
// collider's own sizes give it none (see Sound); `why` then says what.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale, std::string& why) {
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    auto bad = [&](const char* what, float v) {
        why = std::string(what) + " " + Num(v);
        return nullptr;
    };
    switch (c.shape) {
        case ShapeKind::Box: {
            Vec3 h{std::fabs(c.halfExtents.x) * s.x, std::fabs(c.halfExtents.y) * s.y,
                   std::fabs(c.halfExtents.z) * s.z};
            if (!Sound(h.x) || !Sound(h.y) || !Sound(h.z))
                return bad("half extent", !Sound(h.x) ? h.x : !Sound(h.y) ? h.y : h.z);
            return std::make_unique<btBoxShape>(
                btVector3(std::max(1e-3f, h.x), std::max(1e-3f, h.y), std::max(1e-3f, h.z)));
        }
        case ShapeKind::Sphere: {
            float r = std::fabs(c.radius) * std::max({s.x, s.y, s.z});
            if (!Sound(r)) return bad("radius", r);
            return std::make_unique<btSphereShape>(std::max(1e-3f, r));
        }
        case ShapeKind::Capsule: {
            float r = std::fabs(c.radius) * std::max(s.x, s.z);
            float h = std::fabs(c.height) * s.y;
            if (!Sound(r)) return bad("radius", r);
            if (!std::isfinite(h)) return bad("height", h);  // zero is a sphere
            r = std::max(1e-3f, r);
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
        }
    }
    return bad("shape", 0);
}

bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) &&
           std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

bool FiniteProbe(float radius, float height, Vec3 at) {
    return std::isfinite(radius) && std::isfinite(height) && std::isfinite(at.x) &&
           std::isfinite(at.y) && std::isfinite(at.z);
}

std::string PathOf(const GameObject& o) {
    std::string p = o.Name();
    for (const GameObject* a = o.ParentPtr(); a; a = a->ParentPtr()) p = a->Name() + "/" + p;
    return p;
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

// True when two boxes (half extents, placed by their transforms) overlap:
// no separating axis among the faces of either or the crossed edge pairs.
bool BoxesOverlap(const btVector3& ha, const btTransform& ta, const btVector3& hb,
                  const btTransform& tb) {
    // B in A's frame: R turns B's axes into A's, t is B's centre.
    const btMatrix3x3 R = ta.getBasis().transposeTimes(tb.getBasis());
    const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * ta.getBasis();
    // A small slack keeps nearly parallel edges from making a false axis.
    float AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * AR[i][0] + hb[1] * AR[i][1] + hb[2] * AR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * AR[0][j] + ha[1] * AR[1][j] + ha[2] * AR[2][j];
        float d = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(d) > ra + hb[j]) return false;
    }
    // Axis A_i x B_j for each edge pair.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AR[i2][j] + ha[i2] * AR[i1][j];
            float rb = hb[j1] * AR[i][j2] + hb[j2] * AR[i][j1];
            float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    }
    return true;
}

// Zone moments need only whether a zone and a body touch. For two boxes a
// separating-axis test answers that without Bullet's contact points and
// manifolds; every other pair of shapes takes Bullet's own path.
struct ZoneDispatcher : btCollisionDispatcher {
    explicit ZoneDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&NearCallback);
    }
    std::vector<ZonePair>* boxPairs = nullptr;

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                             const btDispatcherInfo& info) {
        auto* oa = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const btCollisionShape* sa = oa->getCollisionShape();
        const btCollisionShape* sb = ob->getCollisionShape();
        if (sa->getShapeType() == BOX_SHAPE_PROXYTYPE &&
            sb->getShapeType() == BOX_SHAPE_PROXYTYPE && d.needsCollision(oa, ob)) {
            auto* a = static_cast<ColliderImpl*>(oa->getUserPointer());
            auto* b = static_cast<ColliderImpl*>(ob->getUserPointer());
            if (a && b && !a->owner->isZone) std::swap(a, b);
            if (a && b && a->owner->isZone && !b->owner->isZone && b->owner->isBody) {
                const auto& za = static_cast<const btBoxShape&>(*a->object.getCollisionShape());
                const auto& zb = static_cast<const btBoxShape&>(*b->object.getCollisionShape());
                if (BoxesOverlap(za.getHalfExtentsWithMargin(), a->object.getWorldTransform(),
                                 zb.getHalfExtentsWithMargin(), b->object.getWorldTransform()))
                    static_cast<ZoneDispatcher&>(d).boxPairs->emplace_back(a, b);
                return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }
};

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

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    ZoneDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld collision{&dispatcher, &broadphase, &config};
    // In the world, with each one's object and the transform version it was
    // last synced at, side by side so the per-step look for moved objects
    // reads one object each and no collider.
    struct Entry {
        ColliderImpl* ci;
        const GameObject* object;
        uint32_t synced;
    };
    std::vector<Entry> all;
    std::vector<ColliderImpl*> zones;  // by serial
    // Zones with something inside after the last step, by serial.
    std::vector<ColliderImpl*> occupied, nextOccupied;
    uint64_t nextSerial = 1;
    std::vector<ZonePair> pairs;
    std::vector<std::pair<uint64_t, Handle>> now;  // reused for each zone
    std::vector<ZoneEvent> events, enters, stays;

    Impl() {
        collision.setForceUpdateAllAabbs(false);
        dispatcher.boxPairs = &pairs;
    }

    // Contacts of a capsule probe at `at` with the level, gathered by a Callback
    // made from the probe (only compared, never kept) and the collider to skip.
    template <class Callback>
    Callback TestCapsule(float radius, float height, Vec3 at, const Collider* ignore) {
        if (!FiniteProbe(radius, height, at)) return Callback(nullptr, nullptr);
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

    static btTransform PoseOf(const Collider& c, const WorldPlace& at) {
        Quat r = at.rot;
        Vec3 p = at.pos + at.rot * Scale(at.scale, c.center);
        btTransform t;
        t.setOrigin(Bt(p));
        t.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
        return t;
    }

    void Sync(ColliderImpl& ci, bool force) {
        const GameObject& o = ci.owner->Object();
        if (!force && ci.syncedVersion == o.TransformVersion()) return;
        ci.syncedVersion = o.TransformVersion();
        // One walk up the parents gives the scale, place and turn together.
        WorldPlace at = WorldPlaceOf(&o);
        Vec3 scale = at.scale;
        std::string why;
        // NaN never equals itself: a NaN scale is looked at again, and found wanting.
        if (!ci.built || !(scale == ci.builtScale)) {
            ci.shape = MakeShape(*ci.owner, scale, why);
            ci.object.setCollisionShape(ci.shape.get());
            ci.builtScale = scale;
            ci.built = true;
            if (ci.inBullet) {
                // Bullet keeps per-shape pair data: a new shape goes in afresh.
                collision.removeCollisionObject(&ci.object);
                ci.inBullet = false;
            }
        } else if (!ci.shape) {
            why = "world scale";
        }
        btTransform pose = PoseOf(*ci.owner, at);
        if (ci.shape && !Finite(pose)) why = "place";
        ci.object.setWorldTransform(pose);
        bool sound = ci.shape && why.empty();
        if (!sound) {
            if (ci.inBullet) {
                collision.removeCollisionObject(&ci.object);
                ci.inBullet = false;
            }
            if (!ci.leftOut && ci.world)
                o.world().Warn("PHYSICS: the collider of '" + PathOf(o) + "' is left out: its " +
                               why + " (world scale " + Num(scale.x) + ", " + Num(scale.y) + ", " +
                               Num(scale.z) + ") gives it no sound shape");
            ci.leftOut = true;
            return;
        }
        ci.leftOut = false;
        if (!ci.inBullet) {
            if (ci.world) AddToBullet(ci);
            return;
        }
        collision.updateSingleAabb(&ci.object);
    }

    // Box pairs go straight into `pairs`; GatherPairs adds the rest.
    void DetectOverlaps() {
        pairs.clear();
        // Manifolds persist between steps; clear them so exits are exact.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            dispatcher.getManifoldByIndexInternal(i)->clearManifold();
        // Sync has already brought every moved collider's bounds up to date,
        // so Bullet's own pass over all objects' bounds is skipped.
        collision.computeOverlappingPairs();
        broadphase.m_deferedcollide = false;
        dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(),
                                             collision.getDispatchInfo(), &dispatcher);
    }

    // Every zone touching a body, sorted by zone serial, then body serial.
    void GatherPairs() {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
            auto* a = static_cast<ColliderImpl*>(pm->getBody0()->getUserPointer());
            auto* b = static_cast<ColliderImpl*>(pm->getBody1()->getUserPointer());
            if (!a || !b) continue;
            if (!a->owner->isZone) std::swap(a, b);
            if (!a->owner->isZone || b->owner->isZone || !b->owner->isBody) continue;
            bool touching = false;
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

    // Each zone's new inside list and its moments: exits, then enters, then
    // stays. Only zones that held something or touch something now are
    // visited, in serial order: the occupied list merged with the pairs.
    void UpdateZones() {
        events.clear();
        enters.clear();
        stays.clear();
        nextOccupied.clear();
        size_t p = 0, o = 0;
        while (p < pairs.size() || o < occupied.size()) {
            ColliderImpl* z = o >= occupied.size()                           ? pairs[p].first
                              : p >= pairs.size()                            ? occupied[o]
                              : pairs[p].first->serial < occupied[o]->serial ? pairs[p].first
                                                                             : occupied[o];
            if (o < occupied.size() && occupied[o] == z) ++o;
            now.clear();
            for (; p < pairs.size() && pairs[p].first == z; ++p)
                now.emplace_back(pairs[p].second->serial, pairs[p].second->owner->handle());
            Handle zh = z->owner->handle();
            MergeInside(z->inside, now, zh, events, enters);
            for (auto& n : now) stays.push_back({zh, n.second, ZoneMoment::Stay});
            z->inside = now;
            if (!now.empty()) nextOccupied.push_back(z);
        }
        occupied.swap(nextOccupied);
        events.insert(events.end(), enters.begin(), enters.end());
        events.insert(events.end(), stays.begin(), stays.end());
    }

    static void EraseBySerial(std::vector<ColliderImpl*>& list, const ColliderImpl& ci) {
        auto it = std::lower_bound(
            list.begin(), list.end(), ci.serial,
            [](const ColliderImpl* z, uint64_t serial) { return z->serial < serial; });
        if (it != list.end() && *it == &ci) list.erase(it);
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
        // A scene load adds colliders by the thousand: rather than each new
        // one querying both trees, the next step pairs all new ones at once.
        broadphase.m_deferedcollide = true;
        collision.addCollisionObject(&ci.object, group, mask);
        ci.inBullet = true;
    }

    void Take(ColliderImpl& ci) {
        if (ci.inBullet) collision.removeCollisionObject(&ci.object);
        ci.inBullet = false;
        ci.world = nullptr;
        ci.inside.clear();
        // A scene clear removes every collider: no search through the lists.
        all[ci.slot] = all.back();
        all[ci.slot].ci->slot = ci.slot;
        all.pop_back();
        if (ci.listedZone) {
            ci.listedZone = false;
            EraseBySerial(zones, ci);
            EraseBySerial(occupied, ci);
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders that outlive the world (their objects leaked or not yet
    // destroyed) are left in no world.
    for (auto& [ci, object, synced] : impl_->all) {
        if (ci->inBullet) impl_->collision.removeCollisionObject(&ci->object);
        ci->inBullet = false;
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
    ci->serial = impl_->nextSerial++;
    ci->built = false;
    ci->leftOut = false;
    ci->world = impl_.get();
    impl_->Sync(*ci, true);  // puts it into Bullet when its shape is sound
    ci->slot = impl_->all.size();
    impl_->all.push_back({ci, &c.Object(), ci->syncedVersion});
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
    for (auto& e : impl_->all) {
        if (e.synced == e.object->TransformVersion()) continue;
        impl_->Sync(*e.ci, false);
        e.synced = e.ci->syncedVersion;
    }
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
    // A capsule carried to a NaN or infinite place (a parent's scale) meets nothing.
    if (from == to || !FiniteProbe(radius, height, from) || !FiniteProbe(radius, height, to))
        return out;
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
