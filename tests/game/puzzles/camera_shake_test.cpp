// The camera shake: strong jolts, then gentle ones, then the camera put back.
#include "game/puzzles/camera_shake.h"

#include <gmock/gmock.h>

#include "trace_fixture.h"

namespace gloam::testing {
namespace {

using game::CameraShake;

// Starts sequences on behalf of a test, as the bookshelf portal does.
class Starter : public Script {};

// A frame of 1/16 s, so elapsed time adds up exactly.
constexpr float kDt = 0.0625f;

class CameraShakeTest : public TracedPuzzleTest {
protected:
    CameraShakeTest()
        : rig(Make("Rig")),
          camera(Make("Camera", &rig)),
          shake(camera.Add<CameraShake>()),
          starter(Make("Starter").Add<Starter>()) {
        rig.SetPosition({10, 20, 30});
        camera.SetLocalPosition(kStart);
        Frame(kDt);
    }
    // Starts a shake and records the camera's local position after the start
    // and after every frame until the shake ends (or `maxFrames`).
    std::vector<Vec3> Run(float d1, float d2, float magnitude, int maxFrames = 100) {
        std::vector<Vec3> seen;
        starter.StartSequence(shake.Shake(d1, d2, magnitude));
        seen.push_back(camera.LocalPosition());
        for (int i = 0; i < maxFrames && world().scheduler().Running() > 0; ++i) {
            Frame(kDt);
            seen.push_back(camera.LocalPosition());
        }
        return seen;
    }

    static constexpr Vec3 kStart{0.3f, 1.6f, -0.2f};
    GameObject& rig;
    GameObject& camera;
    CameraShake& shake;
    Starter& starter;
};

TEST_F(CameraShakeTest, TheShakeRunsNothingUntilItIsStarted) {
    Sequence s = shake.Shake(1, 2, 1);
    Frames(3, kDt);
    EXPECT_EQ(camera.LocalPosition(), kStart);
    EXPECT_EQ(world().scheduler().Running(), 0u);
    starter.StartSequence(std::move(s));
    EXPECT_NE(camera.LocalPosition(), kStart);  // the first jolt is at once
}

// A phone vibrates for the strong jolts.
TEST_F(CameraShakeTest, TheShakeAsksForAJoltForItsStrongPhase) {
    world().input().TakeRumble();
    starter.StartSequence(shake.Shake(1.5f, 2, 0.2f));
    InputState::RumbleRequest felt = world().input().TakeRumble();
    EXPECT_GT(felt.strength, 0.5f);
    EXPECT_FLOAT_EQ(felt.seconds, 1.5f);
}

struct Phases {
    float d1, d2;
    int strong, gentle;  // jolts of each kind
};

class ShakePhasesTest : public CameraShakeTest, public ::testing::WithParamInterface<Phases> {};

TEST_P(ShakePhasesTest, JoltsFollowThePhasesAndTheCameraIsPutBack) {
    const Phases p = GetParam();
    const float magnitude = 2;
    SeedRandom(99);
    std::vector<Vec3> seen = Run(p.d1, p.d2, magnitude);

    // The same draws, in the same order (x before y), replayed.
    SeedRandom(99);
    std::vector<Vec3> expected;
    for (int i = 0; i < p.strong + p.gentle; ++i) {
        bool strong = i < p.strong;
        float dx = strong ? RandomRange(-0.45f, 0.45f) : RandomRange(-0.05f, 0.05f);
        float dy = strong ? RandomRange(-0.7f, 0.7f) : RandomRange(-0.2f, 0.2f);
        // Set outright about the parent's origin; only z keeps its place.
        expected.push_back({dx * magnitude, dy * magnitude, kStart.z});
    }
    expected.push_back(kStart);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(world().scheduler().Running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShakePhasesTest,
                         ::testing::Values(Phases{0.25f, 0.5f, 4, 4},  // both
                                           Phases{1.5f, 2, 24, 8},     // as the portal uses it
                                           Phases{0, 0.25f, 0, 4},     // no strong phase
                                           Phases{-1, 0.25f, 0, 4},
                                           Phases{0.25f, 0.125f, 4, 0},  // no gentle phase
                                           Phases{0.25f, 0.25f, 4, 0},
                                           Phases{0.01f, 0, 1, 0},  // at least one jolt
                                           Phases{0, 0, 0, 0},      // put back at once
                                           Phases{-1, -1, 0, 0}));

TEST_F(CameraShakeTest, APausedGameKeepsJoltingButMakesNoProgress) {
    starter.StartSequence(shake.Shake(0.25f, 0.5f, 1));
    Frames(2, kDt);
    world().SetTimeScale(0);
    Frames(50, kDt);
    EXPECT_EQ(world().scheduler().Running(), 1u);
    world().SetTimeScale(1);
    // Three strong jolts came before the pause: one is left, then four gentle ones.
    Frames(5, kDt);
    EXPECT_EQ(world().scheduler().Running(), 1u);
    Frame(kDt);
    EXPECT_EQ(world().scheduler().Running(), 0u);
    EXPECT_EQ(camera.LocalPosition(), kStart);
}

TEST_F(CameraShakeTest, TheShakeEndsWithTheStarterAndLeavesTheCameraWhereItWas) {
    starter.StartSequence(shake.Shake(1, 2, 1));
    Frames(3, kDt);
    Destroy(&starter.Object());
    Frame(kDt);
    const Vec3 left = camera.LocalPosition();
    Frames(40, kDt);
    EXPECT_EQ(camera.LocalPosition(), left);
    EXPECT_NE(left, kStart);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(CameraShakeTest, ACameraDestroyedMidShakeStopsItWithAWarning) {
    starter.StartSequence(shake.Shake(1, 2, 1));
    Frames(3, kDt);
    Destroy(&camera);
    Frames(5, kDt);
    EXPECT_EQ(world().scheduler().Running(), 0u);
    EXPECT_EQ(Warnings("destroyed"), 1);
}

}  // namespace
}  // namespace gloam::testing
