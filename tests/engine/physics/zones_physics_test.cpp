// Zone moments over Bullet: exact enter and exit, several colliders, static
// geometry never counting, switched-off and destroyed colliders.
#include <gmock/gmock.h>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Checks which zone moments arrive, for which object and in what order, by having a ZoneLog on the
// zone write each one down as text. Tests move, switch or remove colliders between frames, and the
// log shows the result after the next Frame. A body coming in gives enter and stay in one frame,
// then a stay per frame, then a lone exit. Logs pile up, so they are cleared before a frame that
// is judged alone.
struct ZoneLog : Script {
    std::vector<std::string> events;
    void OnZoneEnter(Collider& o) override { events.push_back("enter " + o.Object().Name()); }
    void OnZoneStay(Collider& o) override { events.push_back("stay " + o.Object().Name()); }
    void OnZoneExit(Collider& o) override { events.push_back("exit " + o.Object().Name()); }
};

using ::testing::ElementsAre;

class ZonePhysicsTest : public WorldTest {
protected:
    GameObject& zone = Make("Zone");
    // The comma operator adds the collider before the log, and zone must be declared above because
    // this initialiser uses it.
    ZoneLog& log_ = (AddZone(zone, {1, 1, 1}), Add<ZoneLog>(zone));
};

TEST_F(ZonePhysicsTest, EnterAndExitAreExactToTheStep) {
    GameObject& p = MakePlayer({5, 0, 0});
    Frame();
    p.SetPosition({1.35f, 0, 0});  // capsule radius 0.3: 0.05 outside the zone
    Frame();
    EXPECT_TRUE(log_.events.empty());
    p.SetPosition({1.25f, 0, 0});  // 0.05 inside
    Frame();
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
    log_.events.clear();
    Frame();
    EXPECT_THAT(log_.events, ElementsAre("stay Player", "stay Crate"));
}

TEST_F(ZonePhysicsTest, SwitchedOffOrDeactivatedColliderLeaves) {
    GameObject& p = MakePlayer({0, 0, 0});
    GameObject& crate = MakeBody("Crate", {0.5f, 0, 0});
    Frame();
    log_.events.clear();
    // Two ways out, the collider alone and the whole object; each gives one exit at the next frame
    // and silence after it.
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
    zone.SetPosition({5.5f, 0, 0});  // an animated zone carried onto the player
    // The zone now spans x from 4.5 to 6.5 around a player who never moved, so the entry comes
    // from the zone's motion alone.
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
    // Scale multiplies the half extents: 0.1 times 20 is 2, so Grown reaches from -1.8 to 2.2 in x
    // and covers both other zones.
    grown.SetLocalScale({20, 20, 20});
    MakeBody("Crate", {0.5f, 0, 0});
    Frame();
    EXPECT_THAT(log_.events, ElementsAre("enter Crate", "stay Crate"));
    EXPECT_THAT(otherLog.events, ElementsAre("enter Crate", "stay Crate"));
}

TEST_F(ZonePhysicsTest, RemovingOneZoneLeavesTheOthersInTheirOrder) {
    // Removal takes a collider out of the middle of the physics lists.
    std::vector<ZoneLog*> logs = {&log_};
    std::vector<GameObject*> zones = {&zone};
    for (const char* name : {"Second", "Third"}) {
        GameObject& z = Make(name);
        AddZone(z, {1, 1, 1});
        logs.push_back(&Add<ZoneLog>(z));
        zones.push_back(&z);
    }
    Make("Wall").Add<BoxCollider>().halfExtents = {1, 1, 1};
    MakeBody("Crate", {0.5f, 0, 0});
    Frame();
    // Wall is a collider too but not a zone, so the count stays at three.
    EXPECT_EQ(world().physics().ZoneCount(), 3u);
    zones[1]->SetActive(false);
    for (ZoneLog* l : logs) l->events.clear();
    Frame();
    EXPECT_EQ(world().physics().ZoneCount(), 2u);
    EXPECT_THAT(logs[0]->events, ElementsAre("stay Crate"));
    // A deactivated zone's own script hears nothing, not even an exit for the crate still inside.
    EXPECT_TRUE(logs[1]->events.empty());
    EXPECT_THAT(logs[2]->events, ElementsAre("stay Crate"));
    zones[1]->SetActive(true);  // back in, as the newest zone
    for (ZoneLog* l : logs) l->events.clear();
    Frame();
    EXPECT_EQ(world().physics().ZoneCount(), 3u);
    // Coming back, Second meets the crate afresh and reports an enter, while Third was never taken
    // out and only reports a stay.
    EXPECT_THAT(logs[1]->events, ElementsAre("enter Crate", "stay Crate"));
    EXPECT_THAT(logs[2]->events, ElementsAre("stay Crate"));
}

}  // namespace
}  // namespace gloam::testing
