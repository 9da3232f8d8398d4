// Teleport doors: the two-second carry, the pull, the held facing, the exit
// turn and the hand skin shown afterwards.
#include "game/puzzles/teleport_doors.h"

#include <gmock/gmock.h>

#include "game/state/shared_flags.h"
#include "platform/prefs.h"
#include "trace_fixture.h"

namespace gloam::testing {
namespace {

using game::DoorLVL11;
using game::DoorTeleport;

// Compares plain numbers, angles included: 359.9 is not near 0 here, so expected angles must be
// written in the form the object reports.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// What tells the two doors apart.
template <class D>
struct DoorTraits;
template <>
struct DoorTraits<DoorTeleport> {
    // This door's target and facing are fixed, so the door passed in is ignored. The parameter is
    // there so that both doors can be asked in the same way.
    static Vec3 Target(const DoorTeleport&) { return {-8.9f, 0.03f, -17.33f}; }
    static float Facing(const DoorTeleport&) { return 180; }
    // The exit turn covers frame time x kTurnRate of the way to kExitYaw, so a last frame of 1/6 s
    // completes it here, and one of 1/15 s for the other door.
    static constexpr float kExitYaw = 60, kTurnRate = 6;
};
template <>
struct DoorTraits<DoorLVL11> {
    // Read from the door's fields at each call, so a test that changes them must do so before it
    // asks for the target or the facing.
    static Vec3 Target(const DoorLVL11& d) { return {d.x, d.y, d.z}; }
    static float Facing(const DoorLVL11& d) { return d.r; }
    static constexpr float kExitYaw = 30, kTurnRate = 15;
};

template <class D>
class TeleportDoorsTest : public TracedPuzzleTest {
protected:
    using Traits = DoorTraits<D>;

    // The camera is made as a child of the player, so player has to be declared before camera:
    // members are initialised in declaration order, whatever the order written here.
    TeleportDoorsTest() : player(MakeControlledPlayer()), camera(Make("Camera", &player)) {
        camera.SetLocalPosition({0, 1.6f, 0});
        door.Player = player;
        door.Door = Item("Door", false);
        door.Hand = Clip("AnimatedHand");
        door.Hands = Item("Hands", false);
        // Just the first hand starts shown, so hiding the hands during the carry is a visible
        // change.
        GameObject* hands[] = {&Item("Hand1", true), &Item("Hand2", false), &Item("Hand3", false),
                               &Item("Hand4", false), &Item("Hand5", false)};
        door.Hand1 = *hands[0];
        door.Hand2 = *hands[1];
        door.Hand3 = *hands[2];
        door.Hand4 = *hands[3];
        door.Hand5 = *hands[4];
        door.canvas = PanelFor(door, &D::PortalButtonPressed, "canvas");
        door.Camer = camera;
    }
    // Walks into the zone, turns the player away and presses, at frames of dt.
    void WalkInAndPress(float dt = kPhysicsStep) {
        // Entering comes first because the stay in the zone is what shows the panel. A failed
        // ASSERT leaves this helper only, not the test that called it.
        Enter(player, door.Object());
        ASSERT_TRUE(door.canvas->ActiveSelf());
        // A yaw of 10 matches no facing or exit yaw used here, so a door that failed to turn the
        // player would be noticed.
        player.SetEulerAngles({0, 10, 0});
        Press(*door.canvas);
        // The press takes effect in this frame, which is also the first frame of the carry, so dt
        // sets the size of the first pull.
        Frame(dt);
    }
    // Index 0 is Hand1 and index 4 is Hand5, the same numbering as the "Hand" preference.
    std::vector<bool> HandsShown() {
        return {door.Hand1->ActiveSelf(), door.Hand2->ActiveSelf(), door.Hand3->ActiveSelf(),
                door.Hand4->ActiveSelf(), door.Hand5->ActiveSelf()};
    }

    GameObject& player;
    GameObject& camera;
    D& door = Interactable<D>("TeleportDoor", {3, 0, 3});
};

using DoorKinds = ::testing::Types<DoorTeleport, DoorLVL11>;
TYPED_TEST_SUITE(TeleportDoorsTest, DoorKinds);

TYPED_TEST(TeleportDoorsTest, CarriesThePlayerForTwoSecondsAndHandsControlBack) {
    this->WalkInAndPress();
    EXPECT_FALSE(this->ControllerOn(this->player));
    EXPECT_EQ(this->door.Anim, 1);
    EXPECT_EQ(this->HandsShown(), std::vector<bool>(5, false));
    EXPECT_TRUE(this->door.Hands->ActiveSelf());
    EXPECT_EQ(this->door.Hand->StartCount("Scene"), 1);
    EXPECT_TRUE(TypeParam::isPressed);

    // The two checks bracket the end of the carry: still running 1.9 s after the press frame, over
    // 0.1 s later.
    this->RunFor(1.9f);
    EXPECT_FALSE(this->ControllerOn(this->player));
    EXPECT_FALSE(this->door.Door->ActiveSelf());
    this->RunFor(0.1f);
    EXPECT_TRUE(this->ControllerOn(this->player));
    EXPECT_EQ(this->door.Anim, 0);
    EXPECT_TRUE(this->door.Door->ActiveSelf());
    EXPECT_FALSE(this->door.Hands->ActiveSelf());
    EXPECT_EQ(this->HandsShown(), std::vector<bool>({true, false, false, false, false}));
    // Used: the panel goes at the next stay, for good.
    this->Enter(this->player, this->door.Object());
    EXPECT_FALSE(this->door.canvas->ActiveSelf());
    EXPECT_EQ(this->Warnings(), 0);
}

TYPED_TEST(TeleportDoorsTest, PullsAFractionOfTheWayEachFrameAndLandsOnLongFrames) {
    const Vec3 target = TestFixture::Traits::Target(this->door);
    // Entering the zone puts the player at the door's position, so the expected path starts there
    // and not where the player was made.
    Vec3 p = this->door.Object().Position();  // where the player stood to press
    this->WalkInAndPress(0.02f);
    p = p + (target - p) * 0.3f;  // 0.02 s x 15
    ExpectNear(this->player.Position(), p);
    this->Frame(0.05f);
    // 0.05 s x 15 = 0.75 of what is left. After both frames 0.7 x 0.25 = 0.175 of the first
    // distance remains.
    p = p + (target - p) * 0.75f;
    ExpectNear(this->player.Position(), p);
    // A frame of 1/15 s or longer closes the whole remaining distance.
    this->Frame(1.0f / 15);
    EXPECT_EQ(this->player.Position(), target);
}

TYPED_TEST(TeleportDoorsTest, AFirstFrameOfAFifteenthLandsOnTheTarget) {
    // The fractions are 1, 1.5 and 7.5. The larger two must still stop on the target, so the pull
    // may not go past the whole distance.
    for (float dt : {1.0f / 15, 0.1f, 0.5f}) {
        this->player.SetPosition({5, 5, 5});
        // The door counts as used after each round, so the flag and the panel are put back by hand
        // before the next press.
        TypeParam::isPressed = false;
        this->door.canvas->SetActive(true);
        this->Press(*this->door.canvas);
        this->Frame(dt);
        EXPECT_EQ(this->player.Position(), TestFixture::Traits::Target(this->door)) << dt;
        // Longer than the two-second carry, so the next round starts with the controller handed
        // back.
        this->RunFor(2.5f);
    }
}

TYPED_TEST(TeleportDoorsTest, HoldsTheFacingAndTheCameraPitchWhileCarried) {
    // Moves the facing off its default of 90, which shows that it is read from the field.
    if constexpr (std::is_same_v<TypeParam, DoorLVL11>) this->door.r = 45;
    const float facing = TestFixture::Traits::Facing(this->door);
    // Wrong on all three axes, so the check for {2, 0, 0} proves that pitch, yaw and roll are all
    // set.
    this->camera.SetLocalEulerAngles({-20, 15, 3});
    this->WalkInAndPress();
    for (int i = 0; i < 3; ++i) {
        ExpectNear(this->player.EulerAngles(), {0, facing, 0});
        ExpectNear(this->camera.LocalEulerAngles(), {2, 0, 0});
        // Whatever turns them in between, the door turns them back each frame.
        this->player.SetEulerAngles({0, 300, 0});
        this->camera.SetLocalEulerAngles({30, 0, 0});
        this->Frame();
    }
}

TYPED_TEST(TeleportDoorsTest, TheExitTurnIsMadeOnceByTheFrameFraction) {
    using Traits = typename TestFixture::Traits;
    if constexpr (std::is_same_v<TypeParam, DoorLVL11>) this->door.r = 90;
    const float facing = Traits::Facing(this->door);
    this->WalkInAndPress();
    this->RunFor(2.0f);
    ASSERT_TRUE(this->ControllerOn(this->player));
    // The fraction is 0.02 x 6 = 0.12 for DoorTeleport, which gives 180 - 120 x 0.12 = 165.6
    // degrees, and 0.02 x 15 = 0.3 for DoorLVL11, which gives 90 - 60 x 0.3 = 72.
    const float f = 0.02f * Traits::kTurnRate;
    const float yaw = facing + (Traits::kExitYaw - facing) * f;
    ExpectNear(this->player.EulerAngles(), {0, yaw, 0});
    this->Frames(10);
    ExpectNear(this->player.EulerAngles(), {0, yaw, 0});  // no further turning
}

// With the controller's look at work: the exit turn is seen in the frame the
// carry ends, and the look's targets hold again from the next frame.
TYPED_TEST(TeleportDoorsTest, TheExitTurnShowsForTheLastFrameThenTheLookTakesOver) {
    using Traits = typename TestFixture::Traits;
    this->player.template FindPtr<CharacterController>()->camera = this->camera;
    // This frame must run before the aims are read and before the press, or the look would start
    // from a pose the door had already set.
    this->Frame();  // the look starts, aiming where the player and camera face now
    const Quat playerAim = this->player.Rotation(), cameraAim = this->camera.LocalRotation();
    this->WalkInAndPress();
    this->RunFor(1.98f);
    ASSERT_FALSE(this->ControllerOn(this->player));
    // A frame of 1/kTurnRate makes the turn fraction 1, so the exit yaw is reached in full and can
    // be told apart from the look's own aim.
    this->Frame(1.0f / Traits::kTurnRate);
    ASSERT_TRUE(this->ControllerOn(this->player));
    ExpectNear(this->player.EulerAngles(), {0, Traits::kExitYaw, 0}, 1e-3f);
    ExpectNear(this->camera.LocalEulerAngles(), {2, 0, 0});
    this->Frame();
    // Two unit quaternions give the same rotation when their dot product is 1 or -1, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(Dot(this->player.Rotation(), playerAim)), 1, 1e-5f);
    EXPECT_NEAR(std::abs(Dot(this->camera.LocalRotation(), cameraAim)), 1, 1e-5f);
}

TYPED_TEST(TeleportDoorsTest, ALongLastFrameTurnsAllTheWay) {
    using Traits = typename TestFixture::Traits;
    this->WalkInAndPress();
    // Stops just short of the end, so that the long frame that follows is the one that ends the
    // carry and makes the exit turn.
    this->RunFor(1.98f);
    ASSERT_FALSE(this->ControllerOn(this->player));
    this->Frame(1.0f / Traits::kTurnRate);
    ASSERT_TRUE(this->ControllerOn(this->player));
    ExpectNear(this->player.EulerAngles(), {0, Traits::kExitYaw, 0}, 1e-4f);
}

TYPED_TEST(TeleportDoorsTest, ShowsTheHandOfTheChosenSkinAfterwards) {
    struct Case {
        int hand;   // -100: the key was never written
        int shown;  // -1: none
    };
    // The unwritten case has to come first: once a round has written the key, later rounds can no
    // longer test its absence.
    for (Case c : {Case{-100, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4},
                   Case{5, -1}, Case{-1, -1}}) {
        if (c.hand != -100) Prefs::SetInt("Hand", c.hand);
        TypeParam::isPressed = false;
        this->door.canvas->SetActive(true);
        this->Press(*this->door.canvas);
        this->Frame();
        this->RunFor(2.0f);
        ASSERT_TRUE(this->ControllerOn(this->player));
        // 5 and -1 lie outside the five hands, so for them all stay hidden.
        std::vector<bool> expected(5, false);
        if (c.shown >= 0) expected[size_t(c.shown)] = true;
        EXPECT_EQ(this->HandsShown(), expected) << "Hand " << c.hand;
    }
}

TYPED_TEST(TeleportDoorsTest, APausedGameHoldsTheCarry) {
    this->WalkInAndPress();
    const Vec3 at = this->player.Position();
    this->world().SetTimeScale(0);
    // At a time scale of 0 these frames add nothing to the carry. The full two seconds are still
    // needed once the scale is back to 1.
    this->Frames(300);
    EXPECT_FALSE(this->ControllerOn(this->player));
    EXPECT_EQ(this->door.Anim, 1);
    EXPECT_EQ(this->player.Position(), at);
    this->world().SetTimeScale(1);
    this->RunFor(1.9f);
    EXPECT_FALSE(this->ControllerOn(this->player));
    this->RunFor(0.1f);
    EXPECT_TRUE(this->ControllerOn(this->player));
}

TYPED_TEST(TeleportDoorsTest, ADoorDestroyedMidwayLeavesTheControllerOff) {
    this->WalkInAndPress();
    this->RunFor(1.0f);
    Destroy(&this->door.Object());
    // Lets the destruction take effect before the position is noted. The door itself would have
    // switched the controller back on, so nothing does so now.
    this->Frame();
    const Vec3 at = this->player.Position();
    this->RunFor(3.0f);
    EXPECT_FALSE(this->ControllerOn(this->player));
    EXPECT_EQ(this->player.Position(), at);  // nothing pulls any more
    EXPECT_EQ(this->Warnings(), 0);
}

TYPED_TEST(TeleportDoorsTest, CreationClearsTheUsedFlag) {
    // Set after the fixture has built the door, yet cleared by the next frame: the reset happens
    // when the script starts running, not in its constructor.
    TypeParam::isPressed = true;
    this->Frame();
    EXPECT_FALSE(TypeParam::isPressed);
    // Any collider shows the panel of an unused door.
    GameObject& crate = this->MakeBody("Crate");
    this->Enter(crate, this->door.Object());
    EXPECT_TRUE(this->door.canvas->ActiveSelf());
    this->Leave(crate);
    EXPECT_FALSE(this->door.canvas->ActiveSelf());
}

using DoorLVL11Test = TracedPuzzleTest;

TEST_F(DoorLVL11Test, NewDoorsCarryTheirDefaultTarget) {
    DoorLVL11 d;
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Vec3{d.x, d.y, d.z}), (Vec3{-2.622f, 0.85f, 0.28f}));
    EXPECT_EQ(d.r, 90);
    EXPECT_EQ(d.Anim, 0);
}

}  // namespace
}  // namespace gloam::testing
