// The touch field's per-frame travel, the look it feeds, and the
// press-and-hold button.
#include "game/controls/touch_look.h"

#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "game/controls/mouse_look.h"
#include "support/player_rig.h"
#include "support/ui_rig.h"

namespace gloam::testing {
namespace {

using game::FixedButton;
using game::FixedTouchField;
using game::TouchScript;

class TouchFieldTest : public WorldTest {
protected:
    GameObject& canvas = MakeCanvas(world());
    // The right half of a 1280 x 720 screen.
    GameObject& fieldObject = MakeElement(world(), canvas, "TouchField", {960, 360}, {640, 720});
    FixedTouchField& field = fieldObject.Add<FixedTouchField>();
    PointerRouter& pointers() { return world().pointers(); }
    TouchFieldTest() { Frame(); }
};

TEST_F(TouchFieldTest, MeasuresTheTravelOfItsFingerEachFrame) {
    pointers().Down(0, {900, 300});
    Frame();
    EXPECT_TRUE(field.Pressed);
    EXPECT_EQ(field.PointerId, 0);
    EXPECT_EQ(field.TouchDist, (Vec2{0, 0}));
    pointers().Move(0, {910, 295});
    Frame();
    EXPECT_EQ(field.TouchDist, (Vec2{10, -5}));
    Frame();  // held still
    EXPECT_EQ(field.TouchDist, (Vec2{0, 0}));
    pointers().Move(0, {1300, 295});  // off the field: still this finger's
    Frame();
    EXPECT_EQ(field.TouchDist, (Vec2{390, 0}));
    pointers().Up(0, {1300, 295});
    Frame();
    EXPECT_FALSE(field.Pressed);
    EXPECT_EQ(field.TouchDist, (Vec2{0, 0}));
    EXPECT_EQ(field.PointerId, 0);
    EXPECT_EQ(field.PointerOld, (Vec2{1300, 295}));
}

TEST_F(TouchFieldTest, TheMouseIsReadForANegativeIdOrAFingerThatIsNotDown) {
    pointers().Down(-1, {800, 400});
    Frame();
    EXPECT_EQ(field.PointerId, -1);
    pointers().Move(-1, {812, 404});
    Frame();
    EXPECT_EQ(field.TouchDist, (Vec2{12, 4}));

    // A finger id with no touch down: the mouse position stands in.
    field.PointerId = 7;
    world().input().SetMousePosition({820, 404});
    Frame();
    EXPECT_EQ(field.TouchDist, (Vec2{8, 0}));
}

TEST_F(TouchFieldTest, LiftingAnotherFingerDoesNotMakeTheViewJump) {
    // Finger 0 walks on the left half; finger 1 looks on the field.
    pointers().Down(0, {200, 200});
    pointers().Down(1, {1000, 300});
    Frame();
    EXPECT_EQ(field.PointerId, 1);
    pointers().Move(1, {1004, 300});
    Frame();
    EXPECT_EQ(field.TouchDist, (Vec2{4, 0}));
    pointers().Up(0, {200, 200});  // finger 1 is now first in the list
    Frame();
    EXPECT_EQ(field.TouchDist, (Vec2{0, 0}));
    pointers().Move(1, {1009, 301});
    Frame();
    EXPECT_EQ(field.TouchDist, (Vec2{5, 1}));
}

// 100 points of thumb travel turn the same angle at one, two and three screen pixels per
// point: the default quarter turn per 195 points, at the level's 2 degrees a pixel.
class TouchLookDensityTest : public TouchFieldTest, public ::testing::WithParamInterface<float> {};

TEST_P(TouchLookDensityTest, TouchScriptTurnsThePlayerByTheFingersTravelInPoints) {
    float density = GetParam();
    world().input().pixelsPerPoint = density;
    PlayerRig rig = MakeWalkingPlayer(world());
    auto& copier = rig.player->Add<TouchScript>();
    copier.TouchField = field;
    Frame();
    Quat before = rig.player->Rotation();
    pointers().Down(2, {700, 300});
    Frame();
    pointers().Move(2, {700 + 100 * density, 300});
    Frames(3);
    EXPECT_NEAR(Angle(before, rig.player->Rotation()), 100 * kTouchLookPerPoint * 2, 0.01f);
    Vec3 forward = rig.player->Rotation() * Vec3{0, 0, 1};
    EXPECT_GT(forward.x, 0.3f);  // to the right
}

INSTANTIATE_TEST_SUITE_P(ScreenDensities, TouchLookDensityTest,
                         ::testing::Values(1.0f, 2.0f, 3.0f));

TEST_F(TouchFieldTest, TouchScriptWithoutAFieldStopsWithAWarning) {
    PlayerRig rig = MakeWalkingPlayer(world());
    rig.player->Add<TouchScript>();
    Frames(2);
    EXPECT_EQ(Warnings("field 'TouchField' is not set"), 1);
}

// The controller is taken before the field is read: whichever is missing
// first is the one the warning names, and the look is left alone.
struct CopyStopCase {
    bool controller, field;
    const char* warning;
};

class TouchScriptStopTest : public TouchFieldTest,
                            public ::testing::WithParamInterface<CopyStopCase> {};

TEST_P(TouchScriptStopTest, StopsAtTheFirstMissingPart) {
    const CopyStopCase& c = GetParam();
    GameObject& player =
        c.controller ? *MakeWalkingPlayer(world()).player : Make("Player", nullptr, "Player");
    auto& copier = player.Add<TouchScript>();
    if (c.field) copier.TouchField = field;
    Frames(2);
    EXPECT_EQ(Warnings(c.warning), 1);
    EXPECT_EQ(Warnings("TouchScript"), 1);  // one cause only
}

INSTANTIATE_TEST_SUITE_P(MissingParts, TouchScriptStopTest,
                         ::testing::Values(CopyStopCase{false, false, "a reference is not set"},
                                           CopyStopCase{false, true, "a reference is not set"},
                                           CopyStopCase{true, false,
                                                        "field 'TouchField' is not set"}));

TEST_F(TouchFieldTest, FixedButtonIsPressedWhileHeld) {
    GameObject& b = MakeElement(world(), canvas, "Jump", {100, 600}, {80, 80});
    auto& button = b.Add<FixedButton>();
    Frame();
    pointers().Down(4, {110, 590});
    Frame();
    EXPECT_TRUE(button.Pressed);
    pointers().Move(4, {400, 100});
    Frame();
    EXPECT_TRUE(button.Pressed);
    pointers().Up(4, {400, 100});
    Frame();
    EXPECT_FALSE(button.Pressed);
}

}  // namespace
}  // namespace gloam::testing
