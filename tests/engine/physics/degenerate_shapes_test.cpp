// Colliders and zones whose world scale gives them no size (zero, negative
// zero, a denormal, NaN, infinity), on the object itself, through a parent,
// or on an object shown later: never a crash; the collider is left out of the
// physics with one warning, and comes back whole when its scale does.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

#include "support/scene_fixture.h"

namespace gloam::testing {
namespace {

struct ZoneCount : Script {
    int enters = 0;
    void OnZoneEnter(Collider&) override { ++enters; }
};

struct ShapeKind_ {
    const char* name;
    bool zone;
    std::function<Collider&(GameObject&)> add;
};

const ShapeKind_ kKinds[] = {
    {"box_collider", false, [](GameObject& o) -> Collider& { return o.Add<BoxCollider>(); }},
    {"sphere_collider", false, [](GameObject& o) -> Collider& { return o.Add<SphereCollider>(); }},
    {"capsule_collider", false,
     [](GameObject& o) -> Collider& { return o.Add<CapsuleCollider>(); }},
    {"zone", true, [](GameObject& o) -> Collider& { return o.Add<BoxCollider>(); }},
    {"sphere_zone", true, [](GameObject& o) -> Collider& { return o.Add<SphereCollider>(); }},
    {"capsule_zone", true, [](GameObject& o) -> Collider& { return o.Add<CapsuleCollider>(); }},
};

struct Degenerate {
    const char* name;
    float value;
};

const Degenerate kValues[] = {
    {"zero", 0.0f},
    {"negative_zero", -0.0f},
    {"denormal", 1e-40f},
    {"nan", std::numeric_limits<float>::quiet_NaN()},
    {"infinity", std::numeric_limits<float>::infinity()},
};

enum class Way { Direct, Parent, ShownLater };

using Case = std::tuple<ShapeKind_, Degenerate, Way>;

class DegenerateShapeTest : public WorldTest, public ::testing::WithParamInterface<Case> {
protected:
    const ShapeKind_& kind = std::get<0>(GetParam());
    float value = std::get<1>(GetParam()).value;
    Way way = std::get<2>(GetParam());

    GameObject& holder = Make("Holder");
    GameObject& thing =
        way == Way::ShownLater ? MakeInactive("Thing", &holder) : Make("Thing", &holder);
    Collider& collider = AddCollider();
    ZoneCount* zoneLog = kind.zone ? &Add<ZoneCount>(thing) : nullptr;
    GameObject& player = MakePlayer();

    Collider& AddCollider() {
        Collider& c = kind.add(thing);
        c.isZone = kind.zone;
        return c;
    }
    // Whether the player's capsule at the origin meets the thing: its zone
    // reports the player, or its solid shape blocks the capsule.
    bool Meets() {
        MoveTo(player, {0, 0, 0});
        Frame();
        if (kind.zone) return zoneLog->enters > 0;
        return world().physics().CapsuleOverlaps(0.3f, 1.8f, {0, 0, 0}, player.FindPtr<Collider>());
    }
};

TEST_P(DegenerateShapeTest, IsLeftOutWithOneWarningAndComesBackWithItsScale) {
    Frame();
    GameObject& scaled = way == Way::Parent ? holder : thing;
    scaled.SetLocalScale({value, value, value});
    if (way == Way::ShownLater) thing.SetActive(true);
    Frames(3);
    EXPECT_FALSE(Meets());
    Frames(3);
    EXPECT_EQ(Warnings("collider of 'Holder/Thing' is left out"), 1);
    EXPECT_EQ(Warnings(), 1);

    scaled.SetLocalScale({1, 1, 1});
    Leave(player);
    EXPECT_TRUE(Meets());
    EXPECT_EQ(Warnings(), 1);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const kWays[] = {"direct", "parent", "shown_later"};
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           kWays[int(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Table, DegenerateShapeTest,
    ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kValues),
                       ::testing::Values(Way::Direct, Way::Parent, Way::ShownLater)),
    CaseName);

class DegenerateClipTest : public SceneTest {};

// A hidden zone that a clip shows at scale 0, then grows: the level plays on.
TEST_F(DegenerateClipTest, AClipShowingAZoneAtScaleZeroLeavesItOutUntilItGrows) {
    ASSERT_TRUE(LoadText(R"({"objects": [
        {"name": "Room", "components": {"clip_player": {"playOnCreate": "Show", "clips": [
         {"name": "Show", "length": 1, "tracks": [
          {"path": "Trap", "property": "active", "keys": [{"time": 0.1, "on": true}]},
          {"path": "Trap", "property": "scale", "keys": [{"time": 0, "value": [0, 0, 0]},
           {"time": 0.5, "value": [0, 0, 0]}, {"time": 0.6, "value": [1, 1, 1]}]}]}]}},
         "children": [{"name": "Trap", "active": false, "components": {"zone": {}}}]}]})"));
    GameObject& player = MakePlayer({0, 0, 0});
    auto& log = Add<ZoneCount>(Find("Room/Trap"));
    RunFor(0.4f);
    EXPECT_EQ(log.enters, 0);
    EXPECT_EQ(Warnings("collider of 'Room/Trap' is left out"), 1);
    RunFor(0.5f);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(Warnings(), 1);
    (void)player;
}

}  // namespace
}  // namespace gloam::testing
