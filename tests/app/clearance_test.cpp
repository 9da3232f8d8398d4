// Room to move along the bot's route: narrow ways are named with their
// width, and the view pressed against a wall keeps its distance.
#include "walkthrough/clearance.h"

#include <gtest/gtest.h>

#include "support/player_rig.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

using walkthrough::ClearanceCheck;

class ClearanceTest : public WorldTest {
protected:
    // A player of `radius` whose camera sits `back` behind the capsule's middle.
    PlayerRig Player(float radius, float back, Vec3 at = {}) {
        PlayerRig rig = MakeWalkingPlayer(world(), at);
        rig.player->FindPtr<CapsuleCollider>()->radius = radius;
        rig.camera->SetLocalPosition({0, 0.7f, -back});
        return rig;
    }
    // Two jambs across x with a gap of `gap` between them, around z = 0.
    void Doorway(float gap) {
        MakeSolid(world(), "JambWest", {-gap / 2 - 0.5f, 1.5f, 0}, {0.5f, 1.5f, 0.1f});
        MakeSolid(world(), "JambEast", {gap / 2 + 0.5f, 1.5f, 0}, {0.5f, 1.5f, 0.1f});
    }
};

TEST_F(ClearanceTest, ADoorwayNarrowerThanTheBodyAndItsSpareIsNamedWithItsWidth) {
    struct Case {
        float gap;
        bool tooTight;
    } cases[] = {{0.95f, true}, {1.05f, false}};  // a 0.4 m player needs 1.0 m
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        RestartWorld();
        Doorway(c.gap);
        Player(0.4f, 0.08f, {0, 0, 0});
        Frame();
        ClearanceCheck check(world());
        auto across = check.MeasureAcross({0, 1});
        ASSERT_TRUE(across);
        EXPECT_NEAR(across->width, c.gap, 0.02f);
        EXPECT_EQ(across->left, "JambEast");  // looking along +z, +x is on the left
        EXPECT_EQ(across->right, "JambWest");
        auto tight = check.Walked({0, 1});
        EXPECT_EQ(tight.has_value(), c.tooTight) << tight.value_or("");
        if (tight) {
            EXPECT_NE(tight->find("between JambEast and JambWest at (0.00, 0.00) is 0.95 m wide: "
                                  "the player (radius 0.40 m) needs 1.00 m"),
                      std::string::npos)
                << *tight;
        }
    }
}

TEST_F(ClearanceTest, AWayOpenOnOneSideIsNoDoorway) {
    MakeSolid(world(), "Wall", {-1.0f, 1.5f, 0}, {0.5f, 1.5f, 3});
    Player(0.4f, 0.08f);
    Frame();
    ClearanceCheck check(world());
    EXPECT_FALSE(check.MeasureAcross({0, 1}));
    EXPECT_FALSE(check.Walked({0, 1}));
}

TEST_F(ClearanceTest, TheViewPressedAgainstAWallAtASlantKeepsItsDistance) {
    // A wall to the north; walking into it at 45 degrees brings the view's
    // edge nearest. A thin body with its camera in the middle comes too close.
    struct Case {
        float radius, back;
        bool tooClose;
    } cases[] = {{0.25f, 0.0f, true}, {0.4f, 0.08f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        RestartWorld();
        MakeSolid(world(), "NorthWall", {0, 1.5f, 2.0f}, {5, 1.5f, 0.1f});
        Player(c.radius, c.back);
        Frame();
        ClearanceCheck check(world());
        std::string what;
        float straight = check.NearestInViewAgainstWall(0, &what);
        EXPECT_EQ(what, "NorthWall");
        EXPECT_NEAR(straight, c.radius + c.back, 0.03f);
        float slant = check.NearestInViewAgainstWall(45, &what);
        EXPECT_LT(slant, straight);
        EXPECT_EQ(slant < 0.3f, c.tooClose) << slant;
        auto tight = check.Walked({0, 1});
        EXPECT_EQ(tight.has_value(), c.tooClose);
        if (tight) {
            EXPECT_NE(tight->find("walking into NorthWall"), std::string::npos) << *tight;
        }
    }
}

}  // namespace
}  // namespace gloam::testing
