// Zone moments over Bullet: exact enter and exit, several colliders, static
// geometry never counting, switched-off and destroyed colliders.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <btBulletCollisionCommon.h>
#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// The tests place bodies and box zones, step the world a frame at a time and compare the enter,
// stay and exit calls that reach a script on the zone. The logs keep those calls in the order they
// arrive, so an expected list fixes both what happened and its order. Logs are cleared between
// steps, because otherwise the enters of an earlier frame would mix with the result under test.
// The last test leaves the callbacks aside and compares the physics' own list of what is inside a
// zone with a distance worked out by Bullet.
struct ZoneLog : Script {
    std::vector<std::string> events;
    void OnZoneEnter(Collider& o) override { events.push_back("enter " + o.Object().Name()); }
    void OnZoneStay(Collider& o) override { events.push_back("stay " + o.Object().Name()); }
    void OnZoneExit(Collider& o) override { events.push_back("exit " + o.Object().Name()); }
};

using ::testing::ElementsAre;

class ZonePhysicsTest : public WorldTest {
protected:
    // Must stay declared before log_, since members are initialised in this order and log_ is
    // built on this object.
    GameObject& zone = Make("Zone");
    // The comma runs AddZone first and keeps the second value, so the zone has its collider before
    // its log. The numbers are half extents: the box runs from -1 to 1 on each axis.
    ZoneLog& log_ = (AddZone(zone, {1, 1, 1}), Add<ZoneLog>(zone));
};

TEST_F(ZonePhysicsTest, EnterAndExitAreExactToTheStep) {
    GameObject& p = MakePlayer({5, 0, 0});
    Frame();
    // 1.35 - 0.3 = 1.05, just past the zone's face at x 1. At 1.25 the near side is at 0.95. A
    // collision margin of 0.05 or more would report the first as an enter.
    p.SetPosition({1.35f, 0, 0});  // capsule radius 0.3: 0.05 outside the zone
    Frame();
    EXPECT_TRUE(log_.events.empty());
    p.SetPosition({1.25f, 0, 0});  // 0.05 inside
    Frame();
    // The frame of an enter also brings a stay, while the frame of an exit brings the exit alone.
    EXPECT_THAT(log_.events, ElementsAre("enter Player", "stay Player"));
    log_.events.clear();
    p.SetPosition({1.35f, 0, 0});
    Frame();
    EXPECT_THAT(log_.events, ElementsAre("exit Player"));
}

TEST_F(ZonePhysicsTest, SeveralCollidersGiveSeveralStaysAndStaticGeometryNone) {
    GameObject& floor = Make("Floor");
    floor.Add<BoxCollider>().halfExtents = {10, 0.1f, 10};  // static: never counts
    MakePlayer({0, 0, 0});
    MakeBody("Crate", {0.5f, 0, 0});
    Frame();
    // Drops the first frame's enters, so that what remains is one stay for each body, in the order
    // they were made.
    log_.events.clear();
    Frame();
    EXPECT_THAT(log_.events, ElementsAre("stay Player", "stay Crate"));
}

TEST_F(ZonePhysicsTest, SwitchedOffOrDeactivatedColliderLeaves) {
    GameObject& p = MakePlayer({0, 0, 0});
    GameObject& crate = MakeBody("Crate", {0.5f, 0, 0});
    Frame();
    log_.events.clear();
    // Two ways of leaving, one switching off the component and the other the whole object. Each
    // must give one exit on the next frame and nothing after that.
    p.FindPtr<Collider>()->SetEnabled(false);
    crate.SetActive(false);
    Frame();
    EXPECT_THAT(log_.events, ElementsAre("exit Player", "exit Crate"));
    log_.events.clear();
    Frame();
    EXPECT_TRUE(log_.events.empty());
}

TEST_F(ZonePhysicsTest, ZoneFollowsItsMovingObject) {
    MakePlayer({6, 0, 0});
    Frame();
    // The zone now spans x 4.5 to 6.5 around a player who has not moved, so an enter must come
    // from the zone's motion too.
    zone.SetPosition({5.5f, 0, 0});  // an animated zone carried onto the player
    Frame();
    EXPECT_THAT(log_.events, ElementsAre("enter Player", "stay Player"));
}

TEST_F(ZonePhysicsTest, OverlappingZonesNeverMeetEachOtherOnlyTheBodiesInThem) {
    GameObject& other = Make("Other");
    other.SetPosition({0.5f, 0, 0});
    AddZone(other, {1, 1, 1});
    ZoneLog& otherLog = Add<ZoneLog>(other);
    GameObject& grown = Make("Grown");  // a zone that grows onto both
    AddZone(grown, {0.1f, 0.1f, 0.1f});
    grown.SetPosition({0.2f, 0, 0});
    Frame();
    EXPECT_TRUE(log_.events.empty());
    // Half extents of 0.1 become 2, spanning x -1.8 to 2.2, which takes in both other zones. The
    // crate is added in the same step, and it alone may appear in the logs.
    grown.SetLocalScale({20, 20, 20});
    MakeBody("Crate", {0.5f, 0, 0});
    Frame();
    EXPECT_THAT(log_.events, ElementsAre("enter Crate", "stay Crate"));
    EXPECT_THAT(otherLog.events, ElementsAre("enter Crate", "stay Crate"));
}

TEST_F(ZonePhysicsTest, RemovingOneZoneLeavesTheOthersInTheirOrder) {
    // Removal takes a collider out of the middle of the physics lists.
    std::vector<ZoneLog*> logs = {&log_};
    // Runs parallel to logs: the log at an index belongs to the zone at that index.
    std::vector<GameObject*> zones = {&zone};
    for (const char* name : {"Second", "Third"}) {
        GameObject& z = Make(name);
        AddZone(z, {1, 1, 1});
        logs.push_back(&Add<ZoneLog>(z));
        zones.push_back(&z);
    }
    // A static collider among the zones, so the lists hold more than zones when one is taken out.
    // It gives no events and is not counted as a zone.
    Make("Wall").Add<BoxCollider>().halfExtents = {1, 1, 1};
    MakeBody("Crate", {0.5f, 0, 0});
    Frame();
    EXPECT_EQ(world().physics().ZoneCount(), 3u);
    zones[1]->SetActive(false);
    for (ZoneLog* l : logs) l->events.clear();
    Frame();
    EXPECT_EQ(world().physics().ZoneCount(), 2u);
    EXPECT_THAT(logs[0]->events, ElementsAre("stay Crate"));
    // A zone that is switched off hears no exit for the crate it held.
    EXPECT_TRUE(logs[1]->events.empty());
    EXPECT_THAT(logs[2]->events, ElementsAre("stay Crate"));
    zones[1]->SetActive(true);  // back in, as the newest zone
    for (ZoneLog* l : logs) l->events.clear();
    Frame();
    EXPECT_EQ(world().physics().ZoneCount(), 3u);
    // The crate never moved, yet it enters again: its earlier stay was forgotten with the zone,
    // while the third zone carries on with plain stays.
    EXPECT_THAT(logs[1]->events, ElementsAre("enter Crate", "stay Crate"));
    EXPECT_THAT(logs[2]->events, ElementsAre("stay Crate"));
}

// One log for several zones, so the order across zones shows.
struct SharedZoneLog : Script {
    // Points at the test's own list and has to be set before a frame runs, since Note uses it
    // unchecked.
    std::vector<std::string>* out = nullptr;
    void Note(const char* what, Collider& o) {
        // The zone comes first and the visitor last, as in B enter Box.
        out->push_back(Object().Name() + " " + what + " " + o.Object().Name());
    }
    void OnZoneEnter(Collider& o) override { Note("enter", o); }
    void OnZoneStay(Collider& o) override { Note("stay", o); }
    void OnZoneExit(Collider& o) override { Note("exit", o); }
};

TEST_F(ZonePhysicsTest, EveryExitThenEveryEnterThenEveryStayInTheOrderZonesCameIn) {
    std::vector<std::string> events;
    zone.SetPosition({-50, 0, 0});  // the fixture's zone stays out of this
    std::vector<GameObject*> zones;
    for (const char* name : {"A", "B", "C"}) {
        GameObject& z = Make(name);
        // The count before this zone is added gives x 0, 4 and 8, leaving gaps of 2 between boxes
        // that reach 1 each way.
        z.SetPosition({float(zones.size()) * 4, 0, 0});
        AddZone(z, {1, 1, 1});
        Add<SharedZoneLog>(z).out = &events;
        zones.push_back(&z);
    }
    GameObject& crate = MakeBody("Crate", {8, 0, 0});  // in C
    GameObject& box = MakeBody("Box", {4, 0, 0});      // in B
    Frame();
    // The crate was made before the box, yet B comes before C: the order follows the zones, not
    // the bodies.
    EXPECT_THAT(events, ElementsAre("B enter Box", "C enter Crate", "B stay Box", "C stay Crate"));
    events.clear();
    box.SetPosition({20, 0, 0});  // B empties
    Frame();
    EXPECT_THAT(events, ElementsAre("B exit Box", "C stay Crate"));
    events.clear();
    box.SetPosition({0, 0, 0});  // the first zone fills while the last stays full
    // The crate goes from C to B as the box fills A. C's exit must still come first although C is
    // the last zone, because exits for all zones go before any enter.
    crate.SetPosition({4, 0, 0});
    Frame();
    EXPECT_THAT(events, ElementsAre("C exit Crate", "A enter Box", "B enter Crate", "A stay Box",
                                    "B stay Crate"));
}

// A box body and a box zone meet exactly when the boxes overlap, at any
// turn: checked against the distance Bullet's GJK finds between the same
// sharp-cornered boxes (no collision margin).
TEST_F(ZonePhysicsTest, TurnedBoxesMeetExactlyWhenTheyOverlap) {
    GameObject& body = MakeBody("Crate");
    body.FindPtr<BoxCollider>()->halfExtents = {0.6f, 0.2f, 0.4f};
    zone.FindPtr<BoxCollider>()->halfExtents = {1, 0.5f, 0.3f};
    // btBoxShape also takes half extents, so these numbers must match the two colliders above.
    btBoxShape zoneShape({1, 0.5f, 0.3f}), bodyShape({0.6f, 0.2f, 0.4f});
    zoneShape.setMargin(0);
    bodyShape.setMargin(0);
    auto pose = [](const GameObject& g) {
        Vec3 p = g.Position();
        Quat q = g.Rotation();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), {p.x, p.y, p.z});
    };
    // A fixed seed, so the pose number in a failure message can be found again on another run.
    std::mt19937 rng(7);
    // The corners reach about 1.16 and 0.75 from their centres, 1.91 together. Offsets up to 1.8
    // on each axis therefore give poses that overlap as well as poses well apart.
    std::uniform_real_distribution<float> at(-1.8f, 1.8f), turn(-180, 180);
    int inside = 0, outside = 0;
    Collider& zc = *zone.FindPtr<Collider>();
    for (int i = 0; i < 400; ++i) {
        // Braces evaluate their entries from left to right, so the random numbers are drawn in a
        // settled order.
        zone.SetEulerAngles({turn(rng), turn(rng), turn(rng)});
        body.SetPosition({at(rng), at(rng), at(rng)});
        body.SetEulerAngles({turn(rng), turn(rng), turn(rng)});
        Frame();
        btVoronoiSimplexSolver simplex;
        // GJK alone finds the gap between separate shapes. This solver supplies the depth when
        // they overlap, which comes back as a negative distance.
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(&zoneShape, &bodyShape, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA = pose(zone);
        input.m_transformB = pose(body);
        btPointCollector distance;
        gjk.getClosestPoints(input, distance, nullptr);
        ASSERT_TRUE(distance.m_hasResult);
        if (std::fabs(distance.m_distance) < 1e-3f) continue;  // grazing: either answer
        // The crate is the only body in the world, so a list that is not empty can only mean the
        // crate.
        bool in = !world().physics().Inside(zc).empty();
        ASSERT_EQ(in, distance.m_distance < 0)
            << "pose " << i << ", apart by " << distance.m_distance;
        ++(in ? inside : outside);
    }
    // Without these counts the loop could pass on poses that all gave the same answer. Skipped
    // grazing poses count for neither.
    EXPECT_GT(inside, 50);  // both answers came up often
    EXPECT_GT(outside, 50);
}

}  // namespace
}  // namespace gloam::testing
