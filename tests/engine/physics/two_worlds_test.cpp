// Two worlds in one process (the walkthrough bot and the scene checker build
// several): a collider joins, leaves and is freed from its own object's world,
// whichever world ran last, so one world's changes never reach another's.
#include <gmock/gmock.h>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

using ::testing::ElementsAre;

struct ZoneLog : Script {
    std::vector<std::string> events;
    void OnZoneEnter(Collider& o) override { events.push_back("enter " + o.Object().Name()); }
    void OnZoneExit(Collider& o) override { events.push_back("exit " + o.Object().Name()); }
};

// A zone at the origin, a player far off and a crate inside the zone.
struct Room {
    TempDir dir;
    std::unique_ptr<World> world;
    GameObject* player = nullptr;
    GameObject* crate = nullptr;
    ZoneLog* log = nullptr;

    Room() {
        WorldOptions o;
        o.dataDir = dir.path();
        o.echoLog = false;
        o.openPrefs = false;
        world = std::make_unique<World>(o);
        Build();
    }
    void Build() {
        GameObject& zone = world->CreateObject("Zone");
        auto& z = zone.Add<BoxCollider>();
        z.isZone = true;
        log = &zone.Add<ZoneLog>();
        player = &Body("Player", {20, 0, 0});
        crate = &Body("Crate", {0, 0, 0});
    }
    GameObject& Body(const std::string& name, Vec3 at) {
        GameObject& b = world->CreateObject(name);
        b.SetPosition(at);
        auto& c = b.Add<CapsuleCollider>();
        c.radius = 0.3f;
        c.height = 1.8f;
        c.isBody = true;
        return b;
    }
    std::vector<std::string> Frame() {
        log->events.clear();
        world->Frame(kPhysicsStep);
        return log->events;
    }
};

TEST(TwoWorldsTest, ChangesToOneWorldsCollidersLeaveTheOtherWorldWhole) {
    Room a;
    a.Body("Extra", {30, 0, 0});  // a's crate sits at a slot and index b also uses
    a.Frame();
    Room b;
    b.Frame();  // b runs last
    a.crate->SetActive(false);
    b.player->SetPosition({0.5f, 0, 0});
    EXPECT_THAT(b.Frame(), ElementsAre("enter Player"));
    b.player->SetPosition({20, 0, 0});
    EXPECT_THAT(b.Frame(), ElementsAre("exit Player"));
    EXPECT_THAT(a.Frame(), ElementsAre("exit Crate"));
    a.crate->SetActive(true);
    EXPECT_THAT(a.Frame(), ElementsAre("enter Crate"));
}

TEST(TwoWorldsTest, AWorldEndingFirstLeavesTheOthersScenesLoadable) {
    auto a = std::make_unique<Room>();
    Room b;
    b.Frame();
    a.reset();              // its scene goes down while b's is live
    b.world->ClearScene();  // outside a frame, as a tool's scene load is
    EXPECT_EQ(b.world->physics().ZoneCount(), 0u);
    b.Build();
    b.player->SetPosition({0.5f, 0, 0});
    EXPECT_THAT(b.Frame(), ElementsAre("enter Player", "enter Crate"));
}

}  // namespace
}  // namespace gloam::testing
