// MouseLook as the character controller calls it: turning, the pitch
// clamp, smoothing, and the cursor lock.
#include "game/controls/mouse_look.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/player_rig.h"

namespace gloam::testing {
namespace {

using game::MouseLook;
using game::MouseLookOf;

class MouseLookTest : public WorldTest {
protected:
    PlayerRig rig = MakeWalkingPlayer(world());
    MouseLook& look = MouseLookOf(*rig.controller);
    // Looks once with this frame's travel, then rests.
    void LookBy(Vec2 pixels, float dt = kPhysicsStep) {
        look.LookAxis = pixels;
        Frame(dt);
        look.LookAxis = {};
    }
    Vec3 CameraForward() const { return rig.camera->Rotation() * Vec3{0, 0, 1}; }
};

TEST_F(MouseLookTest, TenPixelsRightTurnTheBodyTwentyDegreesWhateverTheFrameTime) {
    for (float dt : {1.0f / 240, 1.0f / 30, 0.5f}) {
        Quat before = rig.player->LocalRotation();
        LookBy({10, 0}, dt);
        EXPECT_NEAR(Angle(before, rig.player->LocalRotation()), 20.0f, 0.01f) << dt;
        Vec3 was = before * Vec3{0, 0, 1}, now = rig.player->LocalRotation() * Vec3{0, 0, 1};
        EXPECT_GT(Cross(was, now).y, 0.0f);  // from +z toward +x: to the right
        Frame(dt);
        EXPECT_NEAR(Angle(before, rig.player->LocalRotation()), 20.0f, 0.01f);
    }
    EXPECT_EQ(rig.camera->LocalRotation(), Quat{});  // the camera only pitches
}

TEST_F(MouseLookTest, PitchStopsAtNinetyDegreesUpAndDown) {
    for (int i = 0; i < 20; ++i) LookBy({0, 10});  // 400 degrees up asked
    EXPECT_NEAR(CameraForward().y, 1.0f, 1e-4f);
    Quat q = rig.camera->LocalRotation();
    EXPECT_NEAR(std::sqrt(Dot(q, q)), 1.0f, 1e-5f);  // applied as a unit rotation
    LookBy({0, -45});
    EXPECT_NEAR(CameraForward().y, 0.0f, 1e-4f);  // straight ahead again
    for (int i = 0; i < 20; ++i) LookBy({0, -10});
    EXPECT_NEAR(CameraForward().y, -1.0f, 1e-4f);
    EXPECT_EQ(rig.player->LocalRotation(), Quat{});  // the body only turns
}

TEST_F(MouseLookTest, PitchLimitsCountDownward) {
    look.MinimumX = -60;  // at most 60 degrees up
    look.MaximumX = 30;   // at most 30 degrees down
    for (int i = 0; i < 10; ++i) LookBy({0, 10});
    EXPECT_NEAR(CameraForward().y, std::sin(60 * kDegToRad), 1e-4f);
    for (int i = 0; i < 10; ++i) LookBy({0, -10});
    EXPECT_NEAR(CameraForward().y, -std::sin(30 * kDegToRad), 1e-4f);
}

TEST_F(MouseLookTest, UnclampedPitchGoesOver) {
    look.clampVerticalRotation = false;
    LookBy({0, 60});  // 120 degrees up: over the top, facing backward
    EXPECT_LT(CameraForward().z, -0.4f);
}

TEST_F(MouseLookTest, SmoothingEasesTowardTheTargets) {
    look.smooth = true;
    LookBy({10, 0}, 0.02f);  // a tenth of the way per frame at smoothTime 5
    EXPECT_NEAR(Angle(Quat{}, rig.player->LocalRotation()), 2.0f, 0.01f);
    Frame(0.02f);
    EXPECT_NEAR(Angle(Quat{}, rig.player->LocalRotation()), 3.8f, 0.01f);
    RunFor(3.0f);
    EXPECT_NEAR(Angle(Quat{}, rig.player->LocalRotation()), 20.0f, 0.01f);
}

TEST_F(MouseLookTest, TurningByHandWhileOffIsUndoneOnceBackOn) {
    LookBy({10, 0});
    rig.controller->SetEnabled(false);
    rig.player->SetLocalEulerAngles({0, 120, 0});
    rig.camera->SetLocalEulerAngles({30, 0, 0});
    Frames(3);
    EXPECT_NEAR(rig.player->LocalEulerAngles().y, 120.0f, 1e-3f);
    look.smooth = true;
    rig.controller->SetEnabled(true);
    Frame(0.02f);
    // A tenth of the way back to the target, 20 degrees right (yaw 20).
    EXPECT_NEAR(rig.player->LocalEulerAngles().y, 110.0f, 0.05f);
    RunFor(3.0f);
    EXPECT_NEAR(rig.player->LocalEulerAngles().y, 20.0f, 0.05f);
    EXPECT_NEAR(Angle(Quat{}, rig.camera->LocalRotation()), 0.0f, 0.05f);
}

// ---- cursor lock ------------------------------------------------------------

TEST_F(MouseLookTest, CursorIsLockedAndFreedByTheBackKeyAndLockedAgainByAClick) {
    Frame();
    EXPECT_TRUE(CursorLocked());
    EXPECT_FALSE(CursorVisible());
    KeyDown(Key::Back);
    Frame();
    EXPECT_TRUE(CursorLocked());  // on release, not on press
    KeyUp(Key::Back);
    Frame();
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(CursorVisible());
    Frames(3);
    EXPECT_FALSE(CursorLocked());
    world().input().MouseDown(0);
    Frame();
    EXPECT_FALSE(CursorLocked());
    world().input().MouseUp(0);
    Frame();
    EXPECT_TRUE(CursorLocked());
    EXPECT_FALSE(CursorVisible());
}

TEST_F(MouseLookTest, CursorIsLeftAloneWithoutLockCursor) {
    look.lockCursor = false;
    Frames(2);
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(CursorVisible());
}

TEST_F(MouseLookTest, SetCursorLockOffFreesTheCursor) {
    Frame();
    ASSERT_TRUE(CursorLocked());
    look.SetCursorLock(false);
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(CursorVisible());
    EXPECT_TRUE(look.m_cursorIsLocked);
    Frames(2);
    EXPECT_FALSE(CursorLocked());
}

TEST_F(MouseLookTest, TheBackKeyFreesTheCursorWhilePaused) {
    // At a time scale of 0 there are no physics steps; the frame's look still
    // minds the cursor.
    world().SetTimeScale(0);
    KeyDown(Key::Back);
    Frame();
    KeyUp(Key::Back);
    Frame();
    EXPECT_FALSE(CursorLocked());
}

}  // namespace
}  // namespace gloam::testing
