// Timed sequences: first step inside the start call, game-time waits, time
// scale, and ending with their owner.
#include <gmock/gmock.h>

#include "platform/level.h"
#include "platform/time.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

class Stepper : public Script {
public:
    std::vector<std::string> log;
    Sequence Steps() {
        log.push_back("step1@" + std::to_string(FrameCount()));
        co_await WaitSeconds(1);
        log.push_back("step2@" + std::to_string(FrameCount()));
        co_await WaitFrame();
        log.push_back("step3@" + std::to_string(FrameCount()));
    }
    Sequence Forever() {
        for (;;) {
            ++ticks;
            co_await WaitFrame();
        }
    }
    Sequence Throws() {
        ++ticks;
        missing->SetActive(true);
        ++ticks;  // never reached
        co_return;
    }
    Sequence DeactivatesItself() {
        Object().SetActive(false);
        ++ticks;  // the rest of this step still runs
        co_await WaitFrame();
        ++ticks;
    }
    Ref<GameObject> missing;
    int ticks = 0;
    int frames = 0;
    void OnFrame() override { ++frames; }
};

using ::testing::ElementsAre;

class SequenceTest : public WorldTest {};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartCallAndWaitsCountGameTime) {
    auto& s = Add<Stepper>(Make("S"));
    Frame();  // frame 1: created
    s.StartSequence(s.Steps());
    EXPECT_THAT(s.log, ElementsAre("step1@1"));
    Frames(49);  // frame 50: 0.98 s of game time later
    EXPECT_EQ(s.log.size(), 1u);
    Frame();  // frame 51: one second after the start
    Frame();
    EXPECT_THAT(s.log, ElementsAre("step1@1", "step2@51", "step3@52"));
}

TEST_F(SequenceTest, TimeScaleZeroFreezesWaitsAndPhysicsButNotFramesOrButtons) {
    auto& s = Add<Stepper>(Make("S"));
    GameObject& zone = Make("Zone");
    AddZone(zone);
    struct ZoneCount : Script {
        int stays = 0;
        void OnZoneStay(Collider&) override { ++stays; }
    };
    auto& z = Add<ZoneCount>(zone);
    GameObject& player = MakePlayer();
    struct Pressed : Script {
        int n = 0;
        void Hit() { ++n; }
    };
    GameObject& panel = Make("Panel");
    auto& handler = Add<Pressed>(panel);
    ButtonOf(panel).AddHandler(handler, &Pressed::Hit);
    Frame();
    s.StartSequence(s.Steps());
    world().SetTimeScale(0);
    player.SetPosition(zone.Position());
    const int framesBefore = s.frames;
    RunFor(3);
    Press(panel);
    Frame();
    EXPECT_EQ(s.log.size(), 1u);              // the wait stood still
    EXPECT_EQ(z.stays, 0);                    // no physics step, no zone moment
    EXPECT_EQ(s.frames, framesBefore + 151);  // per-frame calls went on
    EXPECT_EQ(handler.n, 1);                  // buttons too
    EXPECT_EQ(FrameDuration(), 0.0f);
    world().SetTimeScale(1);
    RunFor(1.02f);
    EXPECT_EQ(s.log.size(), 3u);
    EXPECT_GT(z.stays, 0);
}

TEST_F(SequenceTest, SequenceEndsWhenItsObjectIsDeactivatedOrDestroyed) {
    auto& a = Add<Stepper>(Make("A"));
    GameObject& bObj = Make("B");
    auto& b = Add<Stepper>(bObj);
    Frame();
    a.StartSequence(a.Forever());
    b.StartSequence(b.Forever());
    Frames(2);
    EXPECT_EQ(a.ticks, 3);
    a.Object().SetActive(false);
    Frames(2);
    EXPECT_EQ(a.ticks, 3);
    a.Object().SetActive(true);  // showing it again does not bring the sequence back
    Frame();
    EXPECT_EQ(a.ticks, 3);
    Destroy(&bObj);
    Frame();
    EXPECT_EQ(world().scheduler().Running(), 0u);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SequenceTest, DisabledScriptsSequenceGoesOnAndStillEndsWhenItsObjectIsHidden) {
    // Hiding the object itself, or a parent above it.
    for (bool hideParent : {false, true}) {
        RestartWorld();
        GameObject& parent = Make("Parent");
        GameObject& obj = Make("S", &parent);
        auto& s = Add<Stepper>(obj);
        Frame();
        s.StartSequence(s.Forever());
        s.SetEnabled(false);
        Frames(2);
        EXPECT_EQ(s.ticks, 3) << hideParent;  // disabling the script alone keeps it running
        (hideParent ? parent : obj).SetActive(false);
        Frames(2);
        EXPECT_EQ(s.ticks, 3) << hideParent;
        EXPECT_EQ(world().scheduler().Running(), 0u) << hideParent;
    }
}

TEST_F(SequenceTest, InactiveObjectStartsNothingAndStepMayDeactivateItsOwnObject) {
    auto& s = Add<Stepper>(Make("S"));
    Frame();
    s.StartSequence(s.DeactivatesItself());
    EXPECT_EQ(s.ticks, 1);
    Frames(2);
    EXPECT_EQ(s.ticks, 1);
    s.StartSequence(s.Forever());  // object inactive: nothing runs
    EXPECT_EQ(s.ticks, 1);
    EXPECT_EQ(world().scheduler().Running(), 0u);
}

TEST_F(SequenceTest, MissingReferenceEndsOnlyThatSequence) {
    auto& s = Add<Stepper>(Make("S"));
    Frame();
    s.StartSequence(s.Forever());
    s.StartSequence(s.Throws());
    Frames(2);
    EXPECT_EQ(s.ticks, 1 + 1 + 2);  // Forever ran on; Throws stopped at the use
    EXPECT_EQ(Warnings("a sequence step stopped"), 1);
    EXPECT_EQ(world().scheduler().Running(), 1u);
}

TEST_F(SequenceTest, ManySequencesWaitingForSecondsResumeInOrder) {
    struct Order : Script {
        std::vector<int> seen;
        Sequence After(float s, int id) {
            co_await WaitSeconds(s);
            seen.push_back(id);
        }
    };
    auto& o = Add<Order>(Make("O"));
    Frame();
    o.StartSequence(o.After(0.5f, 1));
    o.StartSequence(o.After(0.1f, 2));
    o.StartSequence(o.After(0.5f, 3));
    o.StartSequence(o.After(0.0f, 4));  // a zero wait still waits for the next frame
    EXPECT_TRUE(o.seen.empty());
    RunFor(0.6f);
    EXPECT_THAT(o.seen, ElementsAre(4, 2, 1, 3));
}

}  // namespace
}  // namespace gloam::testing
