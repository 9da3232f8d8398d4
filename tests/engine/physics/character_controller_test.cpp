// The first-person character controller: walking, sliding along walls,
// gravity, jumping, steps, and being switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/player_rig.h"

namespace gloam::testing {
namespace {

// Runs the character controller in a small world: tests build a player, hold or tap keys, let time
// pass and compare where the player ended up. The rig must be filled, by Build or
// MakeWalkingPlayer, before Pos() or the controller is used; Build also lets the player settle, so
// that start positions are those of one at rest. The wall tests repeat one walk over several frame
// lengths and speeds, and ControllerLookTest swaps in a look that counts its calls in a global.
class CharacterControllerTest : public WorldTest {
protected:
    PlayerRig rig;
    void Build(Vec3 at = {0, 0, 0}, float speed = 3.0f) {
        rig = MakeWalkingPlayer(world(), at, speed);
        Frames(5);  // settles on the floor
    }
    Vec3 Pos() const { return rig.player->Position(); }
};

TEST_F(CharacterControllerTest, StandsOnTheFloorAndWalksAtItsSpeed) {
    Build();
    EXPECT_TRUE(rig.controller->Grounded());
    // At rest the player's position is 0.9 above the surface it stands on; the landing and ledge
    // tests rely on the same height.
    EXPECT_NEAR(Pos().y, 0.9f, 0.02f);
    Vec3 start = Pos();
    KeyDown(Key::W);
    RunFor(1.0f);
    EXPECT_NEAR(Pos().z - start.z, 3.0f, 0.03f);  // it faces +z
    EXPECT_NEAR(Pos().x, start.x, 1e-4f);
    EXPECT_NEAR(Pos().y, start.y, 0.02f);
}

TEST_F(CharacterControllerTest, WalksIntoTheDirectionItFaces) {
    rig = MakeWalkingPlayer(world());
    rig.player->SetEulerAngles({0, 90, 0});  // a quarter turn right: forward is now +x
    Frames(5);
    Vec3 start = Pos();
    KeyDown(Key::Up);
    RunFor(0.5f);
    EXPECT_NEAR(Pos().x - start.x, 1.5f, 0.03f);
    EXPECT_NEAR(Pos().z, start.z, 1e-3f);
}

// The wall's face is at x = 1.9; the capsule's radius is 0.3. Forward is +z.
struct WallCase {
    float frame;  // seconds per frame
    float speed;
};

class WallTest : public CharacterControllerTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, SlidesAlongAWallWithoutPassingThroughIt) {
    Build({0, 0, 0}, GetParam().speed);
    MakeSolid(world(), "Wall", {2.0f, 1.5f, 0}, {0.1f, 1.5f, 40});
    Frame();
    KeyDown(Key::D);
    KeyDown(Key::W);
    float maxX = -100;
    for (float t = 0; t < 3.0f && Pos().z < 39; t += GetParam().frame) {
        Frame(GetParam().frame);
        // The wall ends at z = 40, beyond which x is free to grow. At 250 units a second one frame
        // can jump past 39, so a position there is left out.
        if (Pos().z < 39) maxX = std::max(maxX, Pos().x);
    }
    // The centre can come no nearer than one radius: 1.9 - 0.3 = 1.6.
    EXPECT_LE(maxX, 1.9f - 0.3f + 1e-3f);
    EXPECT_GT(maxX, 1.9f - 0.3f - 0.05f);  // it reached the wall
    EXPECT_GT(Pos().z, 3.0f);              // and went on along it
}

// The long frames and the high speed look for tunnelling: at 250 units a second a sixtieth of a
// second covers about 4.2 units, while the wall is only 0.2 thick.
INSTANTIATE_TEST_SUITE_P(FrameDurations, WallTest,
                         ::testing::Values(WallCase{1.0f / 120, 3}, WallCase{1.0f / 30, 3},
                                           WallCase{0.25f, 3}, WallCase{2.0f, 3},
                                           WallCase{1.0f / 60, 250}));

TEST_F(CharacterControllerTest, StopsInACorner) {
    Build();
    MakeSolid(world(), "WallX", {2.0f, 1.5f, 0}, {0.1f, 1.5f, 5});
    MakeSolid(world(), "WallZ", {0, 1.5f, 2.0f}, {5, 1.5f, 0.1f});
    KeyDown(Key::D);
    KeyDown(Key::W);
    RunFor(3.0f, 0.1f);
    // Both inner faces are at 1.9, so the radius of 0.3 leaves 1.6 on each axis.
    EXPECT_NEAR(Pos().x, 1.6f, 0.02f);
    EXPECT_NEAR(Pos().z, 1.6f, 0.02f);
}

TEST_F(CharacterControllerTest, JumpsToItsJumpHeightAndLands) {
    Build();
    rig.controller->jumpHeight = 1.2f;
    float ground = Pos().y;
    TapKey(Key::Space);
    float top = ground;
    bool left = false;
    // 150 frames are 2.5 seconds; a 1.2 high jump under 9.81 gravity lasts about one, so the
    // player has landed when the loop ends.
    for (int i = 0; i < 150; ++i) {
        Frame(1.0f / 60);
        top = std::max(top, Pos().y);
        left = left || !rig.controller->Grounded();
    }
    EXPECT_TRUE(left);
    EXPECT_NEAR(top - ground, 1.2f, 0.03f);
    EXPECT_TRUE(rig.controller->Grounded());
    EXPECT_NEAR(Pos().y, ground, 0.02f);
}

TEST_F(CharacterControllerTest, DoesNotJumpInTheAir) {
    Build();
    rig.player->SetPosition({0, 10, 0});
    // The controller last stood on the floor; this frame lets it find itself airborne before the
    // key arrives.
    Frame();
    TapKey(Key::Space);
    Frames(3);
    EXPECT_LT(rig.controller->VerticalSpeed(), 0.0f);
}

TEST_F(CharacterControllerTest, FallsUnderGravityOntoTheFloor) {
    Build();
    rig.player->SetPosition({0, 5.9f, 0});
    Frame();
    EXPECT_FALSE(rig.controller->Grounded());
    RunFor(0.5f);
    // Free fall at 9.81 for the 26 steps so far.
    float t = 26 * kPhysicsStep;
    // Frame() gives one step and RunFor the other 25, so t is 0.52 and the drop about 1.33. The
    // tolerance leaves room for falling in steps rather than along the exact curve.
    EXPECT_NEAR(5.9f - Pos().y, 0.5f * 9.81f * t * t, 0.1f);
    RunFor(1.5f);
    EXPECT_TRUE(rig.controller->Grounded());
    EXPECT_NEAR(Pos().y, 0.9f, 0.02f);
}

TEST_F(CharacterControllerTest, StepsUpSmallLedgesButNotHighOnes) {
    Build();
    MakeSolid(world(), "Step", {0, 0.1f, 6.5f}, {1, 0.1f, 5});   // 0.2 high, from z = 1.5
    MakeSolid(world(), "Block", {5, 0.3f, 6.5f}, {1, 0.3f, 5});  // 0.6 high
    KeyDown(Key::W);
    RunFor(1.5f);
    EXPECT_NEAR(Pos().y, 0.9f + 0.2f, 0.03f);
    EXPECT_GT(Pos().z, 2.0f);
    KeyUp(Key::W);

    // At x = 5 only Block is ahead, since it spans x from 4 to 6 and Step from -1 to 1.
    rig.player->SetPosition({5, 0.91f, 0});
    Frames(5);
    KeyDown(Key::W);
    RunFor(1.5f);
    EXPECT_NEAR(Pos().y, 0.9f, 0.03f);
    // Block's face is at z = 1.5, so a player that cannot climb it stops one radius short, at 1.2.
    EXPECT_LE(Pos().z, 1.5f - 0.3f + 1e-3f);
}

TEST_F(CharacterControllerTest, SwitchedOffItNeitherMovesNorFallsNorLooks) {
    Build();
    rig.player->SetPosition({0, 3, 0});
    rig.controller->SetEnabled(false);
    KeyDown(Key::D);
    Quat before = rig.player->LocalRotation();
    RunFor(1.0f);
    // Compared exactly, not nearly: a disabled controller must not write the position or rotation
    // at all.
    EXPECT_EQ(Pos(), (Vec3{0, 3, 0}));
    EXPECT_EQ(rig.player->LocalRotation(), before);

    // D is still held, so switching on is enough to make the player walk as well as fall.
    rig.controller->SetEnabled(true);
    RunFor(1.0f);
    EXPECT_GT(Pos().x, 2.0f);
    EXPECT_TRUE(rig.controller->Grounded());
}

TEST_F(CharacterControllerTest, PushedOutOfAWallItWasPlacedIn) {
    Build();
    MakeSolid(world(), "Wall", {0.5f, 1.5f, 0}, {0.1f, 1.5f, 5});
    rig.player->SetPosition({0.5f, 0.91f, 0.0f});
    rig.player->SetPosition({0.3f, 0.91f, 0.0f});  // overlapping the wall by 0.1 + 0.3 - 0.2
    Frames(3);
    // It comes out on the side its centre was on: the near face at 0.4 less the radius leaves 0.1
    // at most.
    EXPECT_LE(Pos().x, 0.4f - 0.3f + 1e-3f);
}

// Records the colliders entering its zone.
class EnterRecorder : public Script {
public:
    std::vector<Collider*> entered;
    void OnZoneEnter(Collider& other) override { entered.push_back(&other); }
};

TEST_F(CharacterControllerTest, ItsCapsuleIsThePlayersBodyForZones) {
    Build();
    GameObject& zone = Make("Zone");
    zone.SetPosition({0, 1, 3});
    AddZone(zone, {1, 1, 0.5f});
    auto& recorder = Add<EnterRecorder>(zone);
    KeyDown(Key::W);
    RunFor(1.5f);
    // The zone spans z from 2.5 to 3.5 and the walk covers about 4.5, so the player passes right
    // through and must be reported once.
    ASSERT_EQ(recorder.entered.size(), 1u);
    EXPECT_EQ(recorder.entered[0], rig.controller->Capsule());
    EXPECT_TRUE(recorder.entered[0]->Object().HasTag("Player"));
}

// Counts the controller's calls on its look, and what it passed.
struct LookCalls {
    int init = 0, look = 0, lock = 0;
    GameObject* character = nullptr;
    GameObject* camera = nullptr;
};
// Global because the controller gets its look from the maker, which leaves the test no pointer to
// it.
LookCalls gLookCalls;

class RecordingLook : public CharacterLook {
public:
    void Init(GameObject& character, GameObject& camera) override {
        ++gLookCalls.init;
        gLookCalls.character = &character;
        gLookCalls.camera = &camera;
    }
    void LookRotation(GameObject& character, GameObject& camera) override {
        ++gLookCalls.look;
        EXPECT_EQ(&character, gLookCalls.character);
        EXPECT_EQ(&camera, gLookCalls.camera);
    }
    void UpdateCursorLock() override { ++gLookCalls.lock; }
};

class ControllerLookTest : public CharacterControllerTest {
protected:
    // SetLookMaker hands back the maker it replaces, kept here so that the destructor can restore
    // it for later tests. As a member initialiser it runs before the test body makes a player.
    CharacterController::LookMaker before = CharacterController::SetLookMaker(
        [] { return std::unique_ptr<CharacterLook>(new RecordingLook()); });
    ControllerLookTest() { gLookCalls = {}; }
    ~ControllerLookTest() override { CharacterController::SetLookMaker(before); }
    // The numbers are totals since the fixture was built, not since the previous call.
    void Expect(int init, int look, int lock) {
        EXPECT_EQ(gLookCalls.init, init);
        EXPECT_EQ(gLookCalls.look, look);
        EXPECT_EQ(gLookCalls.lock, lock);
    }
};

TEST_F(ControllerLookTest, InitOnceAtCreationLookEveryFrameCursorEveryPhysicsStep) {
    rig = MakeWalkingPlayer(world());
    // Building the player calls nothing on the look; Init waits for the first frame.
    Expect(0, 0, 0);
    Frame(kPhysicsStep);
    Expect(1, 1, 1);
    EXPECT_EQ(gLookCalls.character, rig.player);
    EXPECT_EQ(gLookCalls.camera, rig.camera);
    Frame(3 * kPhysicsStep);  // one frame, three physics steps
    Expect(1, 2, 4);
    Frames(2, kPhysicsStep / 2);  // two frames, one physics step
    Expect(1, 4, 5);
    world().SetTimeScale(0);  // no physics steps; the frame still looks
    Frame(kPhysicsStep);
    Expect(1, 5, 5);
    world().SetTimeScale(1);

    rig.controller->SetEnabled(false);
    Frames(3, kPhysicsStep);
    Expect(1, 5, 5);
    rig.controller->SetEnabled(true);  // back on: no second Init
    Frame(kPhysicsStep);
    Expect(1, 6, 6);
}

// Switches a controller back on from its per-frame handler, as a script's
// sequence or button does within a frame.
class SwitchOnInFrame : public Script {
public:
    void OnFrame() override {
        // The countdown starts once target is set and fires on the frame that finds 1: with frames
        // = 2 that is the second frame. Later values are 0 and below, so it fires once.
        if (target && frames-- == 1) target->SetEnabled(true);
    }
    CharacterController* target = nullptr;
    int frames = 0;
};

TEST_F(ControllerLookTest, SwitchedBackOnWithinAFrameItLooksFromTheNextFrame) {
    rig = MakeWalkingPlayer(world());
    auto& switcher = Make("Switcher").Add<SwitchOnInFrame>();
    Frame(kPhysicsStep);
    Expect(1, 1, 1);
    rig.controller->SetEnabled(false);
    switcher.target = rig.controller;
    switcher.frames = 2;
    Frame(kPhysicsStep);
    Expect(1, 1, 1);
    Frame(kPhysicsStep);  // on again after this frame's physics step
    EXPECT_TRUE(rig.controller->Enabled());
    Expect(1, 1, 1);
    Frame(kPhysicsStep);
    Expect(1, 2, 2);
}

TEST_F(CharacterControllerTest, APlayerWithoutACapsuleGetsOne) {
    GameObject& p = Make("Player", nullptr, "Player");
    auto& c = p.Add<CharacterController>();
    Frame();
    ASSERT_NE(c.Capsule(), nullptr);
    // The added capsule has to be a body, since static colliders do not count for zones.
    EXPECT_TRUE(c.Capsule()->isBody);
    Frames(3);  // with no camera it only does not look around
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
