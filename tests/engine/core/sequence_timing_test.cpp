// Waits begun outside the sequence phase (in a button press) count from the
// frame they were begun in.
#include <gmock/gmock.h>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

class Stepper : public Script {
public:
    std::vector<long> steps;  // frame numbers of the steps
    float wait = 0;           // seconds; 0 waits one frame
    void Go() { StartSequence(Run()); }

private:
    Sequence Run() {
        steps.push_back(FrameCount());
        if (wait > 0)
            co_await WaitSeconds(wait);
        else
            co_await WaitFrame();
        steps.push_back(FrameCount());
    }
};

class SequenceTimingTest : public WorldTest {
protected:
    // A stepper whose sequence a panel button starts.
    Stepper& ButtonStepper(float wait) {
        GameObject& panel = MakePanel("Panel");
        panel.SetActive(true);
        Stepper& s = Make("S").Add<Stepper>();
        s.wait = wait;
        ButtonOf(panel).AddHandler(s, &Stepper::Go);
        Frame();
        Press(panel);
        return s;
    }
};

TEST_F(SequenceTimingTest, AWaitBegunInAPressLastsItsFullTime) {
    Stepper& s = ButtonStepper(2);
    Frame();  // the press
    ASSERT_EQ(s.steps.size(), 1u);
    RunFor(1.98f);
    EXPECT_EQ(s.steps.size(), 1u);
    Frame();
    EXPECT_EQ(s.steps.size(), 2u);
}

TEST_F(SequenceTimingTest, AFrameWaitBegunInAPressEndsInTheNextFrame) {
    Stepper& s = ButtonStepper(0);
    Frame();
    ASSERT_EQ(s.steps.size(), 1u);
    Frame();
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[1], s.steps[0] + 1);
}

TEST_F(SequenceTimingTest, PausedTimeHoldsAWaitButNotAFrameWait) {
    Stepper& timed = ButtonStepper(0.5f);
    Frame();
    world().SetTimeScale(0);
    Frames(100);
    EXPECT_EQ(timed.steps.size(), 1u);
    world().SetTimeScale(1);
    RunFor(0.5f);
    EXPECT_EQ(timed.steps.size(), 2u);

    Stepper& framed = Make("F").Add<Stepper>();
    Frame();
    world().SetTimeScale(0);
    framed.Go();
    Frame();
    EXPECT_EQ(framed.steps.size(), 2u);
}

}  // namespace
}  // namespace gloam::testing
