// Bookshelves: the statue portal, the two book doors and the one that needs no item.
#include "game/puzzles/bookshelves.h"

#include <gmock/gmock.h>

#include "game/state/shared_flags.h"
#include "trace_fixture.h"

namespace gloam::testing {
namespace {

using game::Bookshelfanim;
using game::BookshelfOpen;
using game::BookShelfStatue;
using game::CameraShake;
using game::LVL5Bookshelf;
using ::testing::ElementsAre;

// Compares by component with a tolerance, for places and angles that come out of rotation
// arithmetic and cannot be matched exactly.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// ---- the book-gated shelves ------------------------------------------------

template <class S>
class BookShelvesTest : public TracedPuzzleTest {
protected:
    // The parts every book-gated shelf has; the portal's others are left
    // unset, so a press that went on past the refusal would be noticed.
    S& MakeShelf() {
        // The base class depends on S, so the call needs this-> and the template keyword to be
        // parsed as a template member.
        S& s = this->template Interactable<S>("Shelf");
        s.canvas = PanelFor(s, &S::PortalButtonPressed, "canvas");
        s.CanvasBook = Messages("CanvasBook");
        s.Book = Item("Book", false);
        // The statue portal names its parts differently from the two doors. Only the branch chosen
        // for S is instantiated, so each may use members that the other kinds lack.
        if constexpr (std::is_same_v<S, BookShelfStatue>) {
            s.HandBook = Item("HandBook", true);
            s.Statue = Clip("Statue");
        } else {
            s.Hand = Item("Hand", true);
            s.Door = Clip("Door");
        }
        return s;
    }
};

using ShelfKinds = ::testing::Types<BookShelfStatue, BookshelfOpen, LVL5Bookshelf>;
// Runs the refusal test once for each of the three shelves, which share this part of their
// behaviour.
TYPED_TEST_SUITE(BookShelvesTest, ShelfKinds);

TYPED_TEST(BookShelvesTest, WithoutTheItemAPressOnlyShowsBook) {
    TypeParam& shelf = this->MakeShelf();
    GameObject& player = this->MakePlayer();
    this->Enter(player, shelf.Object());
    ASSERT_TRUE(shelf.canvas->ActiveSelf());
    game::TakeBookShared::Key = true;  // a book flag alone is not the shelf's item

    // The second press shows that a refusal uses nothing up: the message comes again, and the
    // panel and the shelf stay.
    for (int i = 0; i < 2; ++i) {
        this->Press(*shelf.canvas);
        EXPECT_THAT(this->TracedFrame(), ElementsAre("CanvasBook.Book"));
        EXPECT_TRUE(shelf.canvas->ActiveSelf());
        EXPECT_FALSE(shelf.Object().IsDestroyed());
    }
    // A refused press must neither mark the shelf as used nor take the book flag. The absence of
    // warnings shows that no unset part was touched.
    EXPECT_FALSE(TypeParam::isPressed);
    EXPECT_TRUE(game::TakeBookShared::Key);
    EXPECT_EQ(this->Warnings(), 0);
}

// ---- BookshelfOpen and LVL5Bookshelf -----------------------------------------

class BookDoorTest : public TracedPuzzleTest {
protected:
    template <class S>
    S& MakeBookDoor(bool active = true) {
        GameObject& o = Make("BookDoor");
        // Has to come before the script is added: on an inactive object the script is not created
        // until the object is switched on.
        o.SetActive(active);
        AddZone(o);
        S& s = o.Add<S>();
        s.canvas = PanelFor(s, &S::PortalButtonPressed, "canvas");
        s.Door = Clip("Door");
        s.Maner = Clip("Maner");
        s.Hand = Item("Hand", true);
        s.Book = Item("Book", false);
        s.CanvasBook = Messages("CanvasBook");
        s.DoorSound = Sound("DoorSound");
        return s;
    }
};

TEST_F(BookDoorTest, BookshelfOpenDropsAHeldItemWhenItAppears) {
    BookshelfOpen& s = MakeBookDoor<BookshelfOpen>(false);
    Frame();
    game::UnlockLevel3Shared::Cheie = true;
    Frame();
    // Two frames have passed with the object inactive, and the flag set between them is still
    // there.
    EXPECT_TRUE(game::UnlockLevel3Shared::Cheie);  // not yet created
    s.Object().SetActive(true);
    // No frame lies between the activation and this check, so the flag is dropped during SetActive
    // itself.
    EXPECT_FALSE(game::UnlockLevel3Shared::Cheie);
    EXPECT_EQ(s.Door->Speed("Scene"), 0.5f);
}

TEST_F(BookDoorTest, BookshelfOpenOpensOnceAndGoes) {
    BookshelfOpen& s = MakeBookDoor<BookshelfOpen>();
    // The press destroys both the shelf and its panel, so the test holds references that can
    // report this instead of reading through s.
    Ref<GameObject> object(s.Object()), canvas = s.canvas;
    GameObject& player = MakePlayer();
    Enter(player, *object);
    // The shelf needs the held item, as the refusal test shows with the book flag alone. Both
    // flags are set so that the checks below can see both cleared.
    game::UnlockLevel3Shared::Cheie = game::TakeBookShared::Key = true;

    Press(*canvas);
    // The order matters: the book changes from the hand to the shelf before the handle, the door
    // and the sound start.
    EXPECT_THAT(TracedFrame(), ElementsAre("Book.shown", "Hand.hidden", "Maner.Scene", "Door.Scene",
                                           "DoorSound.play"));
    EXPECT_FALSE(game::UnlockLevel3Shared::Cheie);
    EXPECT_FALSE(game::TakeBookShared::Key);
    EXPECT_FALSE(object.IsAlive());
    EXPECT_FALSE(canvas.IsAlive());
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(BookDoorTest, BookshelfOpenShowsItsPanelToThePlayerOnly) {
    BookshelfOpen& s = MakeBookDoor<BookshelfOpen>();
    GameObject& crate = MakeBody("Crate");
    Enter(crate, s.Object());
    EXPECT_FALSE(s.canvas->ActiveSelf());
    GameObject& player = MakePlayer();
    Enter(player, s.Object());
    EXPECT_TRUE(s.canvas->ActiveSelf());
    // The crate leaving hides it; the player's stay in the same step shows it again.
    s.canvas->Add<ShownTracer>();
    // Lets the tracer settle first, so the next traced frame contains just what the crate's
    // leaving sets off.
    Frame();
    crate.SetPosition(kFarAway);
    EXPECT_THAT(TracedFrame(), ElementsAre("canvas.hidden", "canvas.shown"));
}

TEST_F(BookDoorTest, LVL5BookshelfOpensAndItsFlagHidesThePanel) {
    // Set beforehand to show that the shelf clears a flag left over from earlier when it is
    // created.
    game::LVL5BookshelfShared::isPressed = true;
    LVL5Bookshelf& s = MakeBookDoor<LVL5Bookshelf>();
    GameObject& crate = MakeBody("Crate");
    Enter(crate, s.Object());
    EXPECT_FALSE(game::LVL5BookshelfShared::isPressed);
    EXPECT_EQ(s.Door->Speed("Scene"), 0.5f);
    EXPECT_TRUE(s.canvas->ActiveSelf());  // any collider, while unused
    game::UnlockLevel3Shared::Cheie = game::TakeBookShared::Key = true;

    Press(*s.canvas);
    // The same trace as for BookshelfOpen. The difference comes afterwards: this shelf stays in
    // the scene and relies on isPressed to keep its panel hidden.
    EXPECT_THAT(TracedFrame(), ElementsAre("Book.shown", "Hand.hidden", "Maner.Scene", "Door.Scene",
                                           "DoorSound.play"));
    EXPECT_TRUE(game::LVL5BookshelfShared::isPressed);
    EXPECT_FALSE(game::UnlockLevel3Shared::Cheie);
    EXPECT_FALSE(game::TakeBookShared::Key);
    // The panel is hidden by the crate's stay in the zone, which reads the flag in the frame after
    // the press.
    Frame();
    EXPECT_FALSE(s.canvas->ActiveSelf());
    EXPECT_TRUE(s.Object().ActiveSelf());
}

// ---- Bookshelfanim -----------------------------------------------------------

using BookshelfanimTest = TracedPuzzleTest;

// Neither item flag is set here, yet the press opens the shelf; the three book-gated shelves would
// refuse it.
TEST_F(BookshelfanimTest, OpensWithNoItemAndSwitchesItsHintOff) {
    Bookshelfanim& s = Interactable<Bookshelfanim>("Shelf");
    s.canvas = PanelFor(s, &Bookshelfanim::PortalButtonPressed, "canvas");
    s.Door = Clip("Door");
    s.Maner = Clip("Maner");
    s.LeverSound = Sound("LeverSound");
    s.Book = SoundAsset("Book");
    s.Hint = Marker("Hint");
    GameObject& player = MakePlayer();
    Enter(player, s.Object());

    Press(*s.canvas);
    // Both sounds use the same source: LeverSound plays its own clip, and the book sound is added
    // as a one-shot on top.
    EXPECT_THAT(TracedFrame(), ElementsAre("Maner.Scene", "Door.Scene", "LeverSound.play",
                                           "LeverSound.once Book 1"));
    EXPECT_TRUE(game::BookshelfanimShared::isPressed);
    // The hint loses its mesh but its object stays active, so the two are checked separately.
    EXPECT_FALSE(MeshOn(*s.Hint));
    EXPECT_TRUE(s.Hint->ActiveSelf());
    // One more stay with the player in the zone, which now hides the panel because the shelf is
    // used.
    Frame();
    EXPECT_FALSE(s.canvas->ActiveSelf());
}

// ---- the statue portal -------------------------------------------------------

class StatuePortalTest : public TracedPuzzleTest {
protected:
    // Members are initialised in the order of their declaration, and later ones use earlier ones:
    // the camera and the hand are children of the player, and the shake sits on the camera.
    // Changing the declarations' order would use references before they are bound.
    StatuePortalTest()
        : player(MakeControlledPlayer()),
          camera(Make("Camera", &player)),
          shake(camera.Add<CameraShake>()),
          hand(Make("Hand", &player)),
          portal(Interactable<BookShelfStatue>("Portal", {4, 0, 4})) {
        camera.SetLocalPosition(kCameraAt);
        hand.SetLocalPosition(kHandAt);
        portal.canvas = PanelFor(portal, &BookShelfStatue::PortalButtonPressed, "canvas");
        portal.CanvasBook = Messages("CanvasBook");
        portal.Statue = Clip("Statue");
        portal.Bookshelf = Clip("Bookshelf");
        portal.HandBook = Item("HandBook", true);
        portal.Hand = hand;
        portal.Book = Item("Book", false);
        portal.Player = player;
        portal.cameraShake = shake;
        portal.StatueAudio = Sound("StatueAudio");
    }
    // Enters, sets both item flags and presses, then returns what happened in that one frame.
    // Times given in the tests below count from this frame.
    std::vector<std::string> WalkInAndPress() {
        Enter(player, portal.Object());
        EXPECT_TRUE(portal.canvas->ActiveSelf());
        game::UnlockLevel3Shared::Cheie = game::TakeBookShared::Key = true;
        Press(*portal.canvas);
        return TracedFrame();
    }

    static constexpr Vec3 kCameraAt{0, 1.6f, 0.1f};
    static constexpr Vec3 kHandAt{0.3f, 1.2f, 0.4f};
    GameObject& player;
    GameObject& camera;
    CameraShake& shake;
    GameObject& hand;
    BookShelfStatue& portal;
};

// Follows the whole sequence: at the press the player is placed and loses control, after one
// second the camera starts to shake, and after three seconds the hand and control go back.
TEST_F(StatuePortalTest, PlacesThePlayerShakesTheCameraAndHandsControlBack) {
    // A speed other than 1 makes it visible that the portal sets the speed itself in its first
    // frame.
    portal.Statue->SetSpeed("Scene", 3);
    Frame();
    EXPECT_EQ(portal.Statue->Speed("Scene"), 1);

    // The press and the portal's first step, in one frame.
    EXPECT_THAT(WalkInAndPress(), ElementsAre("Book.shown", "HandBook.hidden", "Bookshelf.Scene",
                                              "Statue.Scene", "StatueAudio.play"));
    EXPECT_TRUE(game::BookShelfStatueShared::isPressed);
    EXPECT_FALSE(game::UnlockLevel3Shared::Cheie);
    EXPECT_FALSE(game::TakeBookShared::Key);
    EXPECT_FALSE(ControllerOn(player));
    // With no parent the player's local place is its world place.
    EXPECT_EQ(player.LocalPosition(), (Vec3{19, 1.13f, 9.74f}));
    EXPECT_EQ(player.Position(), (Vec3{19, 1.13f, 9.74f}));
    // The player takes the yaw of 266 and the camera the pitch of 355, which is 5 degrees away
    // from level.
    ExpectNear(player.LocalEulerAngles(), {0, 266, 0});
    ExpectNear(camera.LocalEulerAngles(), {355, 0, 0});
    // The hand rides with the camera now, from where the placed player held it.
    EXPECT_EQ(hand.ParentPtr(), &camera);
    // The hand keeps its world place when it changes parents, so the sum uses the player's new
    // place and yaw with the old local offset. The camera's pitch does not enter it.
    ExpectNear(hand.Position(), Vec3{19, 1.13f, 9.74f} + Quat::Euler(0, 266, 0) * kHandAt);

    // The shake begins after one second.
    RunFor(0.98f);
    // One frame before the full second the camera is still at rest, so the next frame shows the
    // first jolt.
    EXPECT_EQ(camera.LocalPosition(), kCameraAt);
    Frame();
    const Vec3 jolt = camera.LocalPosition();
    EXPECT_NE(jolt, kCameraAt);
    EXPECT_EQ(jolt.z, kCameraAt.z);
    // The shake sets x and y outright instead of adding to the resting place: the camera rests at
    // a height of 1.6, yet during the shake y stays within 0.7 * 0.2 = 0.14 of zero. For x the
    // limit is 0.45 * 0.2 = 0.09, and z is kept.
    EXPECT_LE(std::abs(jolt.x), 0.45f * 0.2f);
    EXPECT_LE(std::abs(jolt.y), 0.7f * 0.2f);

    // Three seconds after the press: the hand goes to the player, control returns.
    RunFor(1.9f);
    // About 2.9 seconds after the press the player is still held; the next 0.1 seconds cross the
    // three-second mark.
    EXPECT_FALSE(ControllerOn(player));
    EXPECT_EQ(hand.ParentPtr(), &camera);
    RunFor(0.1f);
    EXPECT_TRUE(ControllerOn(player));
    EXPECT_EQ(hand.ParentPtr(), &player);
    // Leaves a few frames for the shake to end and put the camera back exactly where it was.
    Frames(3);
    EXPECT_EQ(camera.LocalPosition(), kCameraAt);
    // Used: the panel hides at the next stay.
    EXPECT_FALSE(portal.canvas->ActiveSelf());
    EXPECT_EQ(Warnings(), 0);
}

// With the controller's look at work: the portal's facing and pitch are seen
// in the frame control returns, and the look's targets hold again from the next.
TEST_F(StatuePortalTest, ThePortalFacingShowsForTheLastFrameThenTheLookTakesOver) {
    // Gives the controller a camera to steer; the fixture leaves it unset, so the other tests run
    // without the look.
    player.FindPtr<CharacterController>()->camera = camera;
    Frame();  // the look starts, aiming where the player and camera face now
    // The aim from before the press is kept, because the look returns to it and not to the
    // portal's facing.
    const Quat playerAim = player.Rotation(), cameraAim = camera.LocalRotation();
    WalkInAndPress();
    // Stops one frame short of the hand-over, so that the next two frames can be examined one by
    // one.
    RunFor(2.98f);
    ASSERT_FALSE(ControllerOn(player));
    Frame();
    ASSERT_TRUE(ControllerOn(player));
    ExpectNear(player.LocalEulerAngles(), {0, 266, 0});
    ExpectNear(camera.LocalEulerAngles(), {355, 0, 0});
    Frame();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(Dot(player.Rotation(), playerAim)), 1, 1e-5f);
    EXPECT_NEAR(std::abs(Dot(camera.LocalRotation(), cameraAim)), 1, 1e-5f);
}

TEST_F(StatuePortalTest, APausedGameHoldsThePortal) {
    WalkInAndPress();
    world().SetTimeScale(0);
    // At scale 0 the frames go by without using up any of the one-second wait before the shake.
    Frames(300);
    EXPECT_FALSE(ControllerOn(player));
    EXPECT_EQ(camera.LocalPosition(), kCameraAt);  // no shake yet
    world().SetTimeScale(1);
    // Nearly the full three seconds are still needed after the pause, which shows that the paused
    // frames did not count.
    RunFor(2.9f);
    EXPECT_FALSE(ControllerOn(player));
    RunFor(0.15f);
    EXPECT_TRUE(ControllerOn(player));
}

TEST_F(StatuePortalTest, DestroyedBeforeTheShakeItLeavesThePlayerHeld) {
    WalkInAndPress();
    // Half a second is well before the shake at one second. The sequence ends with its object, so
    // the later steps that return the hand and control do not happen.
    RunFor(0.5f);
    Destroy(&portal.Object());
    RunFor(4);
    EXPECT_FALSE(ControllerOn(player));
    EXPECT_EQ(hand.ParentPtr(), &camera);
    EXPECT_EQ(camera.LocalPosition(), kCameraAt);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(StatuePortalTest, DestroyedMidShakeItLeavesTheCameraWhereTheShakeWas) {
    WalkInAndPress();
    // Two seconds is the middle of the shake, which runs from one to three seconds after the
    // press.
    RunFor(2);
    Destroy(&portal.Object());
    Frame();
    // Read after the frame that carries out the destruction, so a camera still being moved would
    // show up as a difference three seconds later.
    const Vec3 left = camera.LocalPosition();
    RunFor(3);
    EXPECT_NE(left, kCameraAt);
    EXPECT_EQ(camera.LocalPosition(), left);
    EXPECT_FALSE(ControllerOn(player));
    EXPECT_EQ(hand.ParentPtr(), &camera);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(StatuePortalTest, APlayerWithoutAControllerStopsThePortalButNotThePress) {
    // The frame after this completes the removal, so the press already meets a player without a
    // controller.
    Destroy(player.FindPtr<CharacterController>());
    Frame();
    WalkInAndPress();
    // The press does its own part in full, marking the portal as used and taking the item,
    // although the sequence it starts cannot go on.
    EXPECT_TRUE(game::BookShelfStatueShared::isPressed);
    EXPECT_FALSE(game::UnlockLevel3Shared::Cheie);
    EXPECT_EQ(hand.ParentPtr(), &player);  // the portal stopped at its first action
    RunFor(4);
    // Four seconds outlast the whole sequence, so one warning means that it stopped for good and
    // did not try again.
    EXPECT_EQ(Warnings("BookShelfStatue"), 1);
}

}  // namespace
}  // namespace gloam::testing
