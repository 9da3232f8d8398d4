// The player walked by a finger on the on-screen joystick, through the
// pointer events a device sends.
#include <gtest/gtest.h>

#include "game/controls/joystick.h"
#include "game/scares/ghosts.h"
#include "support/player_rig.h"
#include "support/ui_rig.h"

namespace gloam::testing {
namespace {

// Walks a player with press, move and release events from one pointer and lets frames run, so the
// joystick, its axes and the character controller are checked as one chain. The tests judge the
// result by the player's position or the ghost flag, never by the stick itself.
class JoystickDriveTest : public WorldTest {
protected:
    PlayerRig rig;
    GameObject* knob = nullptr;
    void SetUp() override {
        rig = MakeWalkingPlayer(world(), {0, 0, 0}, 4.0f);
        GameObject& canvas = MakeCanvas(world());
        knob = &MakeElement(world(), canvas, "Knob", {408, 330}, {120, 120});
        knob->Add<game::Joystick>();
        Frames(10);
        // A fatal failure in SetUp keeps the test body from running, so each drag starts with the
        // player on the ground.
        ASSERT_TRUE(rig.controller->Grounded());
    }
};

TEST_F(JoystickDriveTest, ADragToTheRightWalksThePlayerRightAtItsSpeed) {
    for (float dt : {1.0f / 60, 1.0f / 25}) {
        world().pointers().Down(0, {410, 332});
        Frame(dt);
        // From the centre (408, 330), 152 pixels right clamps to 100 and gives 1; 5 up gives 0.05.
        world().pointers().Move(0, {560, 335});  // right, and a hair up
        Frame(dt);
        Vec3 start = rig.player->Position();
        RunFor(1.0f, dt);
        Vec3 moved = rig.player->Position() - start;
        EXPECT_NEAR(moved.x, 4.0f, 4.0f * 0.05f) << "frame " << dt;
        EXPECT_NEAR(moved.z, 4.0f * 0.05f, 4.0f * 0.05f);  // "Vertical" 0.05: a little forward, +z
        EXPECT_NEAR(moved.y, 0.0f, 0.01f);

        world().pointers().Up(0, {560, 335});
        // The release gets its frame before the resting position is read.
        Frame(dt);
        Vec3 stop = rig.player->Position();
        RunFor(0.5f, dt);
        EXPECT_EQ(rig.player->Position(), stop);
    }
}

TEST_F(JoystickDriveTest, WalkingIntoAGhostTriggerRaisesItsFlag) {
    GameObject& zone = Make("GhostZone");
    zone.SetPosition({2, 1, 0});
    AddZone(zone, {0.5f, 1, 2});
    zone.Add<game::GhostTrigger>();
    Frame();
    ASSERT_FALSE(game::GhostTrigger::active);
    world().pointers().Down(0, {408, 330});
    world().pointers().Move(0, {600, 330});
    // At 4 units a second the player passes x 2, the zone's centre, halfway through.
    RunFor(1.0f);
    EXPECT_TRUE(game::GhostTrigger::active);
}

}  // namespace
}  // namespace gloam::testing
