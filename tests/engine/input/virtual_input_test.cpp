// The virtual input layer: registering, replacing and removing named axes
// and buttons, and the keyboard's share of the standard names.
#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

using VirtualInputTest = WorldTest;

// Drives VirtualInput's table of named axes and buttons from both ends: values go in through Ref
// handles or simulated keys and are read back by name. Creating a handle makes nothing readable;
// registering it does, and removing it takes the name away again. Keys feed some of the same
// names, so a read combines the registered value with the keys held at that moment.
TEST_F(VirtualInputTest, ARegisteredAxisIsReadByName) {
    EXPECT_EQ(VirtualInput::AxisValue("Horizontal"), 0.0f);
    Ref<VirtualAxis> axis = VirtualInput::CreateAxis("Horizontal");
    axis->SetValue(0.5f);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));  // created, not yet registered
    EXPECT_EQ(VirtualInput::AxisValue("Horizontal"), 0.0f);
    VirtualInput::RegisterAxis(axis);
    EXPECT_EQ(VirtualInput::AxisValue("Horizontal"), 0.5f);
    VirtualInput::RemoveAxis(axis);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    // Removal ends the axis itself, not just its registration, so the second RemoveAxis is handed
    // a dead Ref and must accept it.
    EXPECT_FALSE(axis.IsAlive());
    VirtualInput::RemoveAxis(axis);  // again: nothing
}

TEST_F(VirtualInputTest, RegisteringTwiceReplacesAndRemovingTheOldOneKeepsTheNew) {
    Ref<VirtualAxis> first = VirtualInput::CreateAxis("Vertical");
    Ref<VirtualAxis> second = VirtualInput::CreateAxis("Vertical");
    VirtualInput::RegisterAxis(first);
    VirtualInput::RegisterAxis(second);
    // The replaced axis still takes values through its handle, but readers no longer see them: the
    // read gives 0.25, not -1 or a sum of the two.
    first->SetValue(-1);
    second->SetValue(0.25f);
    EXPECT_EQ(VirtualInput::AxisValue("Vertical"), 0.25f);
    // Removal goes by the axis, not by its name; otherwise dropping the stale first would
    // unregister second.
    VirtualInput::RemoveAxis(first);
    EXPECT_TRUE(VirtualInput::AxisExists("Vertical"));
    EXPECT_EQ(VirtualInput::AxisValue("Vertical"), 0.25f);
    VirtualInput::RemoveAxis(second);
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
}

struct KeyCase {
    const char* axis;
    std::vector<Key> keys;
    float stick;
    float expected;
};

class KeyboardShareTest : public WorldTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardShareTest, KeysAndTheStickAddUpClamped) {
    const KeyCase& c = GetParam();
    Ref<VirtualAxis> axis = VirtualInput::CreateAxis(c.axis);
    VirtualInput::RegisterAxis(axis);
    axis->SetValue(c.stick);
    for (Key k : c.keys) KeyDown(k);
    // Keys count as -1 or +1 and the sum is held within -1 to 1: D with the stick at -0.3 gives
    // 0.7, Right with 0.6 makes 1.6 and reads 1.
    EXPECT_FLOAT_EQ(VirtualInput::AxisValue(c.axis), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardShareTest,
    ::testing::Values(
        KeyCase{"Horizontal", {Key::D}, 0, 1}, KeyCase{"Horizontal", {Key::Left}, 0, -1},
        KeyCase{"Horizontal", {Key::A, Key::D}, 0, 0}, KeyCase{"Horizontal", {Key::D}, -0.3f, 0.7f},
        KeyCase{"Horizontal", {Key::Right}, 0.6f, 1}, KeyCase{"Vertical", {Key::W}, 0, 1},
        KeyCase{"Vertical", {Key::Down}, 0, -1}, KeyCase{"Vertical", {Key::S}, -0.5f, -1},
        KeyCase{"Vertical", {Key::D}, 0.2f, 0.2f},    // a key of the other axis
        KeyCase{"Sideways", {Key::D}, 0.2f, 0.2f}));  // a name the keys do not drive

TEST_F(VirtualInputTest, JumpIsSpaceOrARegisteredButton) {
    EXPECT_FALSE(VirtualInput::ButtonHeld("Jump"));
    KeyDown(Key::Space);
    EXPECT_TRUE(VirtualInput::ButtonPressed("Jump"));
    EXPECT_TRUE(VirtualInput::ButtonHeld("Jump"));
    Frame();
    EXPECT_FALSE(VirtualInput::ButtonPressed("Jump"));
    EXPECT_TRUE(VirtualInput::ButtonHeld("Jump"));
    KeyUp(Key::Space);

    Ref<VirtualButton> jump = VirtualInput::CreateButton("Jump");
    VirtualInput::RegisterButton(jump);
    // Space is up by now, so from here the registered button alone answers for the name.
    jump->SetDown();
    EXPECT_TRUE(VirtualInput::ButtonPressed("Jump"));
    Frame();
    EXPECT_FALSE(VirtualInput::ButtonPressed("Jump"));
    EXPECT_TRUE(VirtualInput::ButtonHeld("Jump"));
    jump->SetUp();
    EXPECT_FALSE(VirtualInput::ButtonHeld("Jump"));
    VirtualInput::RemoveButton(jump);
    EXPECT_FALSE(VirtualInput::ButtonExists("Jump"));
}

}  // namespace
}  // namespace gloam::testing
