// Moments, their order, destruction at the end of the frame and missing references.
#include <gmock/gmock.h>

#include "platform/registry.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Checks the order of script moments by having Recorder append its object's name and the moment to
// one shared trace, which the test compares as a whole. The fixture points gTrace at its own
// vector, and the callbacks use the pointer unchecked, so a Recorder may only run while a
// LifecycleTest is alive.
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

class LifecycleTest : public WorldTest {
protected:
    LifecycleTest() { gTrace = &trace; }
    // Cleared before trace is destroyed, so the global never points at a dead vector.
    ~LifecycleTest() override { gTrace = nullptr; }
    std::vector<std::string> trace;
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
    // Destroy takes effect late: the zone still gets the step and frame of the next Frame, and
    // only then disable and destroyed.
    Destroy(&zone);
    Frame();
    EXPECT_THAT(trace, ElementsAre("Zone.enable", "Zone.create", "Zone.step", "Zone.frame",
                                   "Zone.step", "Zone.enter", "Zone.stay", "Zone.frame",
                                   "Zone.step", "Zone.exit", "Zone.frame", "Zone.step",
                                   "Zone.frame", "Zone.disable", "Zone.destroyed"));
}

}  // namespace
}  // namespace gloam::testing
