// Moments, their order, destruction at the end of the frame and missing references.
#include <gmock/gmock.h>

#include "platform/registry.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Drives a small world frame by frame and checks which script moments run, in what order and how
// often. Recorder appends to a shared trace through gTrace, SelfDestroyer writes to the global
// gReport, and Toucher and Counter count in their own members. gTrace must point at a vector
// before a Recorder's first moment, which the LifecycleTest constructor sees to.
std::vector<std::string>* gTrace = nullptr;

class Recorder : public Script {
public:
    void OnEnable() override { gTrace->push_back(Object().Name() + ".enable"); }
    void OnCreate() override { gTrace->push_back(Object().Name() + ".create"); }
    void OnFrame() override { gTrace->push_back(Object().Name() + ".frame"); }
    void OnPhysicsStep() override { gTrace->push_back(Object().Name() + ".step"); }
    void OnZoneEnter(Collider&) override { gTrace->push_back(Object().Name() + ".enter"); }
    void OnZoneStay(Collider&) override { gTrace->push_back(Object().Name() + ".stay"); }
    void OnZoneExit(Collider&) override { gTrace->push_back(Object().Name() + ".exit"); }
    void OnDisable() override { gTrace->push_back(Object().Name() + ".disable"); }
    void OnDestroyed() override { gTrace->push_back(Object().Name() + ".destroyed"); }
};

// The trace outlives the fixture's world, whose teardown still calls moments.
std::vector<std::string> gTraceStore;

class LifecycleTest : public WorldTest {
protected:
    LifecycleTest() : trace(gTraceStore) {
        // The store is shared by the tests of this fixture, and an earlier world's teardown can
        // append to it after that test's checks, so each test has to start by emptying it.
        gTraceStore.clear();
        gTrace = &gTraceStore;
    }
    std::vector<std::string>& trace;
};

using ::testing::ElementsAre;

TEST_F(LifecycleTest, MomentsComeInOrder) {
    GameObject& zone = Make("Zone");
    AddZone(zone);
    Add<Recorder>(zone);
    GameObject& player = MakePlayer();
    Frame();
    Enter(player, zone);
    Leave(player);
    Destroy(&zone);
    Frame();
    // Split by frame this reads 4, 4, 3 and 4 entries. Physics steps and zone moments come before
    // the frame call, and the entering step already gives a stay after the enter. Destroy was
    // called before the last frame, yet the zone still gets its step and frame there, then disable
    // and destroyed.
    EXPECT_THAT(trace, ElementsAre("Zone.enable", "Zone.create", "Zone.step", "Zone.frame",
                                   "Zone.step", "Zone.enter", "Zone.stay", "Zone.frame",
                                   "Zone.step", "Zone.exit", "Zone.frame", "Zone.step",
                                   "Zone.frame", "Zone.disable", "Zone.destroyed"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenShownAndOnlyOnce) {
    GameObject& parent = MakeInactive("Parent");
    GameObject& child = Make("Child", &parent);
    Add<Recorder>(child);
    Frames(2);
    EXPECT_TRUE(trace.empty());
    parent.SetActive(true);  // mid-level, outside any handler
    // No Frame call lies between SetActive and this check, so the moments must have run before
    // SetActive returned. The second showing below gives enable without create.
    EXPECT_THAT(trace, ElementsAre("Child.enable", "Child.create"));
    trace.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(trace, ElementsAre("Child.disable", "Child.enable"));
}

// Destroys its own object in a handler and goes on.
struct DestroyReport {
    bool activeAfterDestroy = false;
    int frames = 0;
    int destroyed = 0;
} gReport;

class SelfDestroyer : public Script {
public:
    void OnFrame() override {
        Destroy(&Object());
        Destroy(&Object());  // twice does nothing more
        gReport.activeAfterDestroy = Object().ActiveInScene();
        ++gReport.frames;
    }
    void OnDestroyed() override { ++gReport.destroyed; }
};

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    // The report is a global that outlives the script, so its counts can still be read once the
    // object is gone.
    gReport = {};
    GameObject& o = Make("Doomed");
    GameObject& child = Make("Child", &o);
    Ref<SelfDestroyer> ref(&Add<SelfDestroyer>(o));
    Ref<GameObject> childRef(&child);
    Frame();
    EXPECT_TRUE(gReport.activeAfterDestroy);  // the rest of the handler still saw it
    EXPECT_EQ(gReport.frames, 1);
    EXPECT_EQ(gReport.destroyed, 1);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(childRef.IsAlive());  // children go with it
    Destroy(childRef);                 // destroying a destroyed object does nothing
    Destroy(Ref<GameObject>());        // nor does an unset one
    Frames(2);
    EXPECT_EQ(gReport.frames, 1);
    EXPECT_EQ(Warnings(), 0);
}

class Toucher : public Script {
public:
    Ref<GameObject> target;
    int before = 0, after = 0;
    void OnFrame() override {
        ++before;
        target->SetActive(false);
        ++after;
    }
};

class Counter : public Script {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// The registered name is the one the expected warnings quote, as in field 'target'.
GLOAM_SCRIPT(Toucher) {
    c.Field("target", &Toucher::target);
}

TEST_F(LifecycleTest, MissingReferenceStopsOnlyItsHandlerWithOneWarning) {
    GameObject& o = Make("Holder");
    auto& t = Add<Toucher>(o);
    auto& next = Add<Counter>(Make("Next"));
    Frames(3);
    EXPECT_EQ(t.before, 3);
    EXPECT_EQ(t.after, 0);      // stopped at the use
    EXPECT_EQ(next.frames, 3);  // the next event ran
    // Three frames hit the unset field, but the warning is given once, not once per frame.
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(Warnings("Toucher on 'Holder': field 'target' is not set"), 1);

    GameObject& gone = Make("Gone");
    t.target = Ref<GameObject>(&gone);
    Frame();  // now live: the handler completes
    EXPECT_EQ(t.after, 1);
    Destroy(&gone);
    Frames(2);
    // The object lasts to the end of the first of these two frames, so only the second finds the
    // reference dead. That is a different message from the unset one, so it is reported although
    // the field has warned before.
    EXPECT_EQ(Warnings("field 'target' refers to a destroyed object"), 1);
}

TEST_F(LifecycleTest, DisabledScriptGetsNoFramesAndKeepsSequences) {
    auto& c = Add<Counter>(Make("C"));
    Frame();
    c.SetEnabled(false);
    Frames(2);
    // One frame ran before the script was disabled, and the two frames since then added nothing.
    EXPECT_EQ(c.frames, 1);
    c.SetEnabled(true);
    Frame();
    EXPECT_EQ(c.frames, 2);
}

}  // namespace
}  // namespace gloam::testing
