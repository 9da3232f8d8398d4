// Eye pickups: one eye per press, the hand showing the count every frame,
// the once-per-frame guard, and the hand left as it was once every eye is gone.
#include "game/puzzles/eye_pickups.h"

#include <gmock/gmock.h>

#include "puzzle_fixture.h"

namespace gloam::testing {
namespace {

using namespace game;

// Presses eye pickups and checks the class-wide count, the pick sound and the four hand models.
// Every eye made by MakeEye shares the fixture's hands and sound, just as the eyes share one
// count, and Shown turns the hands into a string to compare with it. Starting an eye sets the
// count to zero, so a test that wants a particular count sets it after the first Frame().
class EyeTest : public PuzzleTest {
protected:
    GameObject* hands[4] = {&MakeItem("Eye1", false), &MakeItem("Eye2", false),
                            &MakeItem("Eye3", false), &MakeItem("Eye4", false)};
    SoundSource& pick = MakeSound("EyeSound");

    // Works for both eye classes because they use the same field names. HandKey and Key exist only
    // on TakeEyeHand and are left to its test.
    template <class T>
    T& MakeEye(int spot, GameObject** panel) {
        GameObject& zone = MakeZone("Eye" + std::to_string(spot), Spot(spot));
        auto& s = Add<T>(zone);
        *panel = &MakePanel(zone.Name() + "Panel");
        s.canvas = *panel, s.Hand = hands[0], s.Hand2 = hands[1], s.Hand3 = hands[2];
        s.Hand4 = hands[3], s.PickSound = pick;
        Bind(**panel, s, &T::OnButtonPress);
        return s;
    }
    // Which of Hand to Hand4 are shown, as "1100".
    std::string Shown() {
        std::string out;
        for (GameObject* h : hands) out += h->ActiveSelf() ? '1' : '0';
        return out;
    }
    // Searches from the newest entry back and gives an empty string when there is no Debug line,
    // which the last test uses to show that no count was logged.
    std::string LastLogLine() {
        for (auto it = log().History().rbegin(); it != log().History().rend(); ++it)
            if (it->level == LogLevel::Debug) return it->text;  // the count, file only
        return {};
    }
};

TEST_F(EyeTest, EachPressTakesOneEyeAndTheHandFollowsTheCount) {
    TakeEye::Eye = 3;  // left over from an earlier level
    GameObject *p1, *p2;
    // Held as Ref because a press destroys the eye, and a Ref can still be asked afterwards
    // whether it is alive.
    Ref<TakeEye> e1 = &MakeEye<TakeEye>(1, &p1);
    Ref<TakeEye> e2 = &MakeEye<TakeEye>(2, &p2);
    Frame();
    EXPECT_EQ(TakeEye::Eye, 0);
    EXPECT_FLOAT_EQ(pick.Volume(), 2.0f);
    EXPECT_EQ(Shown(), "0000");

    Enter(player, e1->Object());
    EXPECT_TRUE(p1->ActiveSelf());
    PressNow(*p1);
    EXPECT_EQ(TakeEye::Eye, 1);
    EXPECT_FALSE(e1.IsAlive());  // gone at the end of the press frame
    EXPECT_EQ(pick.CountOf(SoundEvent::Play), 1);
    EXPECT_EQ(Shown(), "1000");
    EXPECT_EQ(LastLogLine(), "1");

    Enter(player, e2->Object());
    PressNow(*p2);
    EXPECT_EQ(TakeEye::Eye, 2);
    EXPECT_EQ(Shown(), "1100");
    EXPECT_EQ(pick.CountOf(SoundEvent::Play), 2);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(EyeTest, HandShowsOneToFourEyesAndLeavesOtherCountsAlone) {
    GameObject* p;
    MakeEye<TakeEye>(1, &p);
    Frame();
    // The order of the rows matters: 5 follows 4 and keeps "1111", and -1 follows 1 and keeps
    // "1000", because counts outside 0 to 4 leave the hand as it was.
    const std::pair<int, const char*> rows[] = {{2, "1100"},  {4, "1111"}, {5, "1111"}, {1, "1000"},
                                                {-1, "1000"}, {3, "1110"}, {0, "0000"}};
    for (auto [count, shown] : rows) {
        TakeEye::Eye = count;
        Frame();
        EXPECT_EQ(Shown(), shown) << "count " << count;
    }
}

TEST_F(EyeTest, TwoPressesInOneFrameCountOneEye) {
    GameObject* p;
    auto& eye = MakeEye<TakeEye>(1, &p);
    Bind(*p, eye, &TakeEye::OnButtonPress);  // the button calls it twice
    Frame();
    Enter(player, eye.Object());
    // Two bindings and two presses ask for four calls in one frame; only one may count.
    Press(*p);
    Press(*p);
    Frame();
    EXPECT_EQ(TakeEye::Eye, 1);
    EXPECT_EQ(pick.CountOf(SoundEvent::Play), 1);
}

TEST_F(EyeTest, HandStaysAsItWasOnceTheLastEyeIsGone) {
    GameObject *p1, *p2;
    auto& e1 = MakeEye<TakeEye>(1, &p1);
    auto& e2 = MakeEye<TakeEye>(2, &p2);
    Frame();
    Enter(player, e1.Object());
    PressNow(*p1);
    Enter(player, e2.Object());
    PressNow(*p2);
    ASSERT_EQ(Shown(), "1100");
    // With an eye still alive this would turn the hand to "1000", but the eyes were what updated
    // it.
    TakeEye::Eye = 1;  // a dog took one
    Frames(3);
    EXPECT_EQ(Shown(), "1100");
}

TEST_F(EyeTest, EyeHandRefusesWhileTheKeyHandIsShownAndWritesNoCount) {
    GameObject* p;
    auto& eye = MakeEye<TakeEyeHand>(1, &p);
    GameObject& handKey = MakeItem("HandKey");
    Animator& message = MakeAnimator("EyeMessage");
    eye.HandKey = handKey;
    eye.Key = message;
    Bind(*p, eye, &TakeEyeHand::OnButtonPress);  // twice, as above
    TakeEyeHand::Eye = 2;
    Frame();
    EXPECT_EQ(TakeEyeHand::Eye, 0);
    Enter(player, eye.Object());
    PressNow(*p);
    // One press gives two refusals, one per binding: the once-per-frame guard covers taking the
    // eye, not refusing it.
    EXPECT_EQ(message.TriggerCount("Cheie"), 2);
    EXPECT_EQ(TakeEyeHand::Eye, 0);
    EXPECT_TRUE(p->ActiveSelf());
    EXPECT_EQ(pick.Events().size(), 1u);  // only the volume set at creation

    handKey.SetActive(false);
    PressNow(*p);
    EXPECT_EQ(TakeEyeHand::Eye, 1);
    EXPECT_EQ(pick.CountOf(SoundEvent::Play), 1);
    EXPECT_EQ(Shown(), "1000");
    EXPECT_EQ(message.TriggerCount("Cheie"), 2);
    EXPECT_EQ(LastLogLine(), "");
}

}  // namespace
}  // namespace gloam::testing
