// The guard dogs: eyes given one per press, refusals, the door after the fourth.
#include "game/puzzles/dogs.h"

#include <gmock/gmock.h>

#include "game/state/shared_flags.h"
#include "trace_fixture.h"

namespace gloam::testing {
namespace {

using game::Dog;
using game::DogHand;

// Runs one set of checks against two dog scripts. A press on the dog's panel moves one eye from
// the carried count to the dog's count, and the next physics stay of a body in the zone shows the
// matching eye and, at four, the door. Both counts are static and outlive the dog, and creation
// clears Eyes. A test that sets Eyes itself therefore does so after the frame in which the dog is
// created.
template <class D>
class DogsTest : public TracedPuzzleTest {
protected:
    // Eyes and door start hidden, so whatever a test finds shown was shown by the script. EyeCount
    // is left unset here; the test of the label adds it.
    D& MakeDog() {
        D& d = this->template Interactable<D>("Dog");
        d.Eye1 = Item("Eye1", false);
        d.Eye2 = Item("Eye2", false);
        d.Eye3 = Item("Eye3", false);
        d.Eye4 = Item("Eye4", false);
        d.CanvasDog = PanelFor(d, &D::OnButtonPress, "CanvasDog");
        d.CanvasEyes = Messages("CanvasEyes");
        d.Door = Item("Door", false);
        return d;
    }
    // Returns a reference, so tests can set the carried count through it as well as read it.
    static int& Carried() { return D::Carried(); }
    std::vector<bool> EyesShown(D& d) {
        return {d.Eye1->ActiveSelf(), d.Eye2->ActiveSelf(), d.Eye3->ActiveSelf(),
                d.Eye4->ActiveSelf()};
    }
};

using DogKinds = ::testing::Types<Dog, DogHand>;
// The fixture is a dependent base class in a typed test, so inherited members need `this->` and
// member templates need the `template` keyword.
TYPED_TEST_SUITE(DogsTest, DogKinds);

TYPED_TEST(DogsTest, ShowsHowManyEyesItHasHadWhileThePlayerIsNear) {
    TypeParam& dog = this->MakeDog();
    TextLabel& count = this->Make("DogCount").template Add<TextLabel>();
    dog.EyeCount = count;
    GameObject& player = this->MakePlayer();
    this->Enter(player, dog.Object());
    EXPECT_EQ(count.Text(), "The dog has had 0 of 4 eyes");
    this->Carried() = 2;
    this->PressNow(*dog.CanvasDog);
    // The press changes the count, but the label is checked after one more frame with the player
    // still in the zone.
    this->Frame();
    EXPECT_EQ(count.Text(), "The dog has had 1 of 4 eyes");
    this->Leave(player);
    EXPECT_EQ(count.Text(), "");
    this->Enter(player, dog.Object());
    EXPECT_EQ(count.Text(), "The dog has had 1 of 4 eyes") << "the count is the dog's, kept";
}

TYPED_TEST(DogsTest, RefusesWithEyesUntilTheDoorShowsAndThenSilently) {
    TypeParam& dog = this->MakeDog();
    GameObject& player = this->MakePlayer();
    this->Enter(player, dog.Object());
    ASSERT_TRUE(dog.CanvasDog->ActiveSelf());

    // Nothing is carried yet, so this press is refused and raises the message.
    this->PressNow(*dog.CanvasDog);
    EXPECT_EQ(dog.CanvasEyes->TriggerCount("Eyes"), 1);

    // Each accepted press moves one eye: after the first, Eyes is 1 and 3 are carried; after the
    // fourth, Eyes is 4 and none are carried.
    this->Carried() = 4;
    for (int given = 1; given <= 4; ++given) {
        this->PressNow(*dog.CanvasDog);
        EXPECT_EQ(TypeParam::Eyes, given);
        EXPECT_EQ(this->Carried(), 4 - given);
        // The matching eye shows at the next stay, the earlier ones stay.
        this->Frame();
        std::vector<bool> expected(4, false);
        // For given = 2 this expects {true, true, false, false}: index n stands for eye n + 1.
        for (int n = 0; n < given; ++n) expected[size_t(n)] = true;
        EXPECT_EQ(this->EyesShown(dog), expected);
    }
    // Still 1 from the refusal at the start, so none of the four accepted presses raised the
    // message.
    EXPECT_EQ(dog.CanvasEyes->TriggerCount("Eyes"), 1);
    EXPECT_TRUE(dog.Door->ActiveSelf());
    EXPECT_FALSE(dog.CanvasDog->ActiveSelf());

    // With the door shown an empty-handed press says nothing.
    dog.CanvasDog->SetActive(true);
    this->Press(*dog.CanvasDog);
    this->Frame(0);  // no physics step, so the panel is still up for the press
    EXPECT_EQ(dog.CanvasEyes->TriggerCount("Eyes"), 1);
    EXPECT_EQ(this->Warnings(), 0);
}

// A hungry dog growls as the player comes near and at an empty hand, once per
// approach, and is heard eating; a fed dog is quiet.
TYPED_TEST(DogsTest, GrowlsWhileHungryAndIsHeardEating) {
    this->world().assets().Clip("dog_growl");
    this->world().assets().Clip("dog_eat");
    TypeParam& dog = this->MakeDog();
    GameObject& player = this->MakePlayer();
    this->Frame();
    // Looked up after the first frame, as the fixture adds no SoundSource and the script brings
    // its own.
    SoundSource* voice = dog.Object().template FindPtr<SoundSource>();
    ASSERT_NE(voice, nullptr) << "the dog has a voice of its own";
    // Reads the events anew at each call, so later checks see the whole history and not just the
    // latest sounds.
    auto heard = [&] {
        std::vector<std::string> out;
        for (const SoundEvent& e : voice->Events())
            if (e.kind == SoundEvent::OneShot) out.push_back(e.clip);
        return out;
    };
    this->Enter(player, dog.Object());
    this->Frames(5);
    // Five frames beside the dog still give one growl, so staying near does not repeat it.
    EXPECT_THAT(heard(), ::testing::ElementsAre("dog_growl"));
    this->PressNow(*dog.CanvasDog);
    EXPECT_THAT(heard(), ::testing::ElementsAre("dog_growl", "dog_growl"));
    this->Carried() = 4;
    for (int n = 0; n < 4; ++n) this->PressNow(*dog.CanvasDog);
    auto times = [&](const char* clip) {
        std::vector<std::string> h = heard();
        return std::count(h.begin(), h.end(), clip);
    };
    EXPECT_EQ(times("dog_eat"), 4);
    this->Leave(player);
    // A new approach would make a hungry dog growl again. The total stays at 2, one from the first
    // approach and one from the empty-handed press.
    this->Enter(player, dog.Object());
    EXPECT_EQ(times("dog_growl"), 2) << "a fed dog is quiet";
}

TYPED_TEST(DogsTest, TheDoorShowsAtTheFirstStayAfterTheFourthEye) {
    TypeParam& dog = this->MakeDog();
    GameObject& player = this->MakePlayer();
    this->Enter(player, dog.Object());
    // Written directly to skip three presses. It has to follow Enter(), because the dog's creation
    // sets the count back to 0.
    TypeParam::Eyes = 3;
    this->Carried() = 1;
    this->PressNow(*dog.CanvasDog);
    EXPECT_EQ(TypeParam::Eyes, 4);
    // The press raises the count at once, but door and panel change at the next stay.
    EXPECT_FALSE(dog.Door->ActiveSelf());
    EXPECT_TRUE(dog.CanvasDog->ActiveSelf());
    // The order matters here: the fourth eye is shown before the door, both within one frame.
    EXPECT_THAT(this->TracedFrame(), ::testing::ElementsAre("Eye4.shown", "Door.shown"));
    EXPECT_FALSE(dog.CanvasDog->ActiveSelf());
}

TYPED_TEST(DogsTest, APausedGameShowsTheDoorOnlyOnceTimeRunsAgain) {
    TypeParam& dog = this->MakeDog();
    GameObject& player = this->MakePlayer();
    this->Enter(player, dog.Object());
    TypeParam::Eyes = 3;
    this->Carried() = 1;
    this->world().SetTimeScale(0);
    this->PressNow(*dog.CanvasDog);  // buttons still work while paused
    EXPECT_EQ(TypeParam::Eyes, 4);
    // At time scale 0 no physics step runs, so there is no stay to show the eye or the door,
    // however many frames pass.
    this->Frames(20);
    EXPECT_FALSE(dog.Door->ActiveSelf());
    EXPECT_FALSE(dog.Eye4->ActiveSelf());
    this->world().SetTimeScale(1);
    this->Frame();
    EXPECT_TRUE(dog.Door->ActiveSelf());
}

TYPED_TEST(DogsTest, CarriedCountsOutsideOneToFourAreRefused) {
    struct Case {
        int carried;
        bool accepted;
    };
    // Takes both edges of the accepted range and values beyond them. Carrying 4 gives Eyes 1 and
    // leaves 3; carrying 5 leaves Eyes at 0 and the 5 untouched, and raises the message.
    for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{4, true}, Case{5, false},
                   Case{9, false}}) {
        // The counts are static, so without this a case would start from what the one before it
        // left.
        this->ResetSharedFlags();
        TypeParam& dog = this->MakeDog();
        // No player enters the zone in this test, so the panel is shown by hand to make the press
        // possible.
        dog.CanvasDog->SetActive(true);
        this->Carried() = c.carried;
        this->PressNow(*dog.CanvasDog);
        EXPECT_EQ(TypeParam::Eyes, c.accepted ? 1 : 0) << c.carried;
        EXPECT_EQ(this->Carried(), c.accepted ? c.carried - 1 : c.carried) << c.carried;
        EXPECT_EQ(dog.CanvasEyes->TriggerCount("Eyes"), c.accepted ? 0 : 1) << c.carried;
        Destroy(&dog.Object());
        this->Frame();
    }
}

TYPED_TEST(DogsTest, OtherCollidersUpdateTheEyesButShowNoPanel) {
    TypeParam& dog = this->MakeDog();
    this->Frame();
    TypeParam::Eyes = 2;  // after the dog's creation, which clears it
    GameObject& crate = this->MakeBody("Crate");
    // A body other than the player still causes stays, which update the eyes. With the count at 2
    // the stay shows Eye2 alone, because no stay took place while the count was 1.
    this->Enter(crate, dog.Object());
    EXPECT_TRUE(dog.Eye2->ActiveSelf());
    EXPECT_FALSE(dog.Eye1->ActiveSelf());  // only the eye of the current count
    EXPECT_FALSE(dog.CanvasDog->ActiveSelf());
}

TYPED_TEST(DogsTest, CreationStartsTheCountAgain) {
    // Stands for a count left over from an earlier dog; creating a new one must clear it.
    TypeParam::Eyes = 4;
    this->MakeDog();
    this->Frame();
    EXPECT_EQ(TypeParam::Eyes, 0);
}

using DogLogTest = TracedPuzzleTest;

TEST_F(DogLogTest, OnlyDogWritesTheCarriedEyesEveryFrame) {
    // The two counters get different numbers, so the log shows which one was written.
    game::TakeEyeShared::Eye = 31337;
    game::TakeEyeHandShared::Eye = 27182;
    Make("A").Add<Dog>();
    Make("B").Add<DogHand>();
    // Three frames give three lines from Dog, including the frame in which it is created, and none
    // from DogHand. Both scripts run here with none of their fields set.
    Frames(3);
    EXPECT_EQ(LogCount("31337"), 3);
    EXPECT_EQ(LogCount("27182"), 0);
}

}  // namespace
}  // namespace gloam::testing
