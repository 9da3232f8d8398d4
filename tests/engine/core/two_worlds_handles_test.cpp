// Two worlds in one process, their frames interleaved: a handle names its
// world, so objects at the same slot in each never stand in for each other,
// waits count their own world's time, and platform calls inside a script
// reach the world whose frame runs it.
#include <gmock/gmock.h>

#include <memory>

#include "engine/core/world.h"
#include "platform/script.h"
#include "platform/sequence.h"
#include "platform/time.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Moves its target a step each frame, notes the frame count its platform
// call sees, and marks when a wait of 0.045 s of its world's time is over.
struct Mover : Script {
    Ref<GameObject> target;
    std::vector<long> framesSeen;
    long waitedUntil = -1;
    void OnCreate() override { StartSequence(Wait()); }
    void OnFrame() override {
        target->SetPosition(target->Position() + Vec3{1, 0, 0});
        framesSeen.push_back(FrameCount());
    }
    Sequence Wait() {
        co_await WaitSeconds(0.045f);
        waitedUntil = FrameCount();
    }
};

struct Place {
    TempDir dir;
    std::unique_ptr<World> world;
    GameObject* target = nullptr;
    Mover* mover = nullptr;

    Place() {
        WorldOptions o;
        o.dataDir = dir.path();
        o.echoLog = false;
        o.openPrefs = false;
        world = std::make_unique<World>(o);
        target = &world->CreateObject("Target");
        mover = &world->CreateObject("Mover").Add<Mover>();
        mover->target = target;
    }
};

TEST(TwoWorldsHandlesTest, InterleavedFramesKeepEachWorldsObjectsTimeAndWaits) {
    Place a, b;
    // The first world's sequence starts, and waits, after the second world was made.
    a.world->FlushPending();
    b.world->FlushPending();
    // The same slot in each world's table, told apart by the world.
    ASSERT_EQ(a.target->handle().index, b.target->handle().index);
    ASSERT_EQ(a.target->handle().generation, b.target->handle().generation);
    ASSERT_NE(a.target->handle().world, b.target->handle().world);
    for (int i = 0; i < 6; ++i) {
        a.world->Frame(0.02f);
        b.world->Frame(0.01f);
        b.world->Frame(0.01f);
    }
    EXPECT_EQ(a.target->Position().x, 6);
    EXPECT_EQ(b.target->Position().x, 12);
    EXPECT_THAT(a.mover->framesSeen, ::testing::ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(b.mover->framesSeen.back(), 12);
    EXPECT_EQ(a.mover->waitedUntil, 3);  // 0.06 s of a's time
    EXPECT_EQ(b.mover->waitedUntil, 5);  // 0.05 s of b's
}

TEST(TwoWorldsHandlesTest, AHandleResolvesOnlyInTheWorldItNames) {
    Place a, b;
    Ref<GameObject> inA(a.target), inB(b.target);
    Handle forged = inA.handle();
    forged.world = b.target->handle().world;
    EXPECT_EQ(Ref<GameObject>::FromHandle(forged).TryGet(), b.target);
    Destroy(a.target);
    a.world->Frame(0.02f);
    EXPECT_EQ(inA.TryGet(), nullptr);
    EXPECT_EQ(inB.TryGet(), b.target);  // the same slot in the other world lives on
}

TEST(TwoWorldsHandlesTest, AHandleFromAWorldThatEndedNamesNothingInTheNextOne) {
    auto a = std::make_unique<Place>();
    Ref<GameObject> old(a->target);
    a.reset();
    Place next;  // very likely takes the ended world's place in the table
    EXPECT_EQ(next.target->handle().index, old.handle().index);
    EXPECT_EQ(old.TryGet(), nullptr);
}

}  // namespace
}  // namespace gloam::testing
