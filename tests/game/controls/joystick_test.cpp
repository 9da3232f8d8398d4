// The movement stick: knob and axes from drags, the shared centre, and its
// placement panel.
#include "game/controls/joystick.h"

#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "support/ui_rig.h"

namespace gloam::testing {
namespace {

using game::ButtonMove;
using game::Joystick;

// Drives the on-screen stick and its placement panel with simulated pointers and keys, then checks
// the knob's position, the virtual axes, the centre and the stored place. A test builds the stick
// with MakeStick, moves it through Drag or the world's pointers, and runs a frame before it reads
// the knob. The centre is the static Joystick::m_StartPos, shared by stick and panel; a joystick
// loads it from the "Side" and "UpDown" preferences as it starts. The panel's fixtures build on
// this one so that a test can use both.
class JoystickTest : public WorldTest {
protected:
    GameObject* canvas = nullptr;
    GameObject* knob = nullptr;
    Joystick* stick = nullptr;

    Joystick& MakeStick(Joystick::AxisOption axes = Joystick::AxisOption::Both) {
        canvas = &MakeCanvas(world());
        knob = &MakeElement(world(), *canvas, "Knob", {408, 330}, {80, 80});
        stick = &knob->Add<Joystick>();
        stick->axesToUse = axes;
        Frame();
        return *stick;
    }
    // A finger down on the knob, then dragged to `to`.
    void Drag(Vec2 to) {
        // The press lands where MakeStick put the knob, not at m_StartPos, so it still hits after
        // a test has moved the centre.
        world().pointers().Down(0, {408, 330});
        world().pointers().Move(0, to);
        Frame();
    }
    Vec3 Knob() const { return knob->Position(); }
    float Axis(const char* name) { return VirtualInput::AxisValue(name); }
};

TEST_F(JoystickTest, CentreComesFromTheStoreOrItsDefaults) {
    MakeStick();
    EXPECT_EQ(Joystick::m_StartPos, (Vec3{408, 330, 0}));
    Prefs::SetFloat("Side", 300);
    Prefs::SetFloat("UpDown", 200);
    MakeCanvas(world(), "Other").Add<Joystick>();
    Frame();
    EXPECT_EQ(Joystick::m_StartPos, (Vec3{300, 200, 0}));
}

// One drag and its result: each part of the offset is cut to a whole pixel and held within 100 of
// the centre, and the axis is that knob offset divided by 100. An offset of -37.6 puts the knob at
// -37 and the axis at -0.37, not -0.376.
struct DragCase {
    Vec2 offset;  // from the centre
    Vec3 knob;    // knob offset
    float horizontal, vertical;
};

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, KnobMovesInWholePixelsInsideItsSquare) {
    MakeStick();
    const DragCase& c = GetParam();
    // The stick must take the centre off again before it truncates: -0.9 arrives as 407.1, which
    // cut directly would be 407 and leave the knob one pixel to the left.
    Drag({408 + c.offset.x, 330 + c.offset.y});
    EXPECT_EQ(Knob(), (Vec3{408, 330, 0} + c.knob));
    EXPECT_FLOAT_EQ(Axis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Axis("Vertical"), c.vertical);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickDragTest,
    ::testing::Values(DragCase{{250, 40.7f}, {100, 40, 0}, 1.0f, 0.4f},  // clamped x, truncated y
                      DragCase{{-0.9f, 0}, {0, 0, 0}, 0.0f, 0.0f},       // toward zero
                      DragCase{{-37.6f, -250}, {-37, -100, 0}, -0.37f, -1.0f},
                      DragCase{{5000, 3000}, {100, 100, 0}, 1.0f, 1.0f}));  // the corner is (1, 1)

TEST_F(JoystickTest, DragsGoToTheKnobEvenAwayFromIt) {
    MakeStick();
    world().pointers().Down(3, {400, 320});
    Frame();
    EXPECT_EQ(Knob(), (Vec3{408, 330, 0}));  // going down does nothing
    // The pointer is now 792 px right of the centre, far outside the 80 px knob. The drag still
    // belongs to the object that was pressed, and the axis stops at 1.
    world().pointers().Move(3, {1200, 330});
    Frame();
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 1.0f);
}

TEST_F(JoystickTest, PointerUpReturnsTheKnobAndZeroesTheAxes) {
    MakeStick();
    Drag({470, 280});
    // The drag must have moved the axis, here to 0.62, or the zeros below would also hold for a
    // stick that did nothing.
    ASSERT_NE(Axis("Horizontal"), 0.0f);
    world().pointers().Up(0, {470, 280});
    Frame();
    EXPECT_EQ(Knob(), (Vec3{408, 330, 0}));
    EXPECT_EQ(Axis("Horizontal"), 0.0f);
    EXPECT_EQ(Axis("Vertical"), 0.0f);
}

TEST_F(JoystickTest, OnlyVerticalDrivesOneAxisAndMovesOnlyUpAndDown) {
    MakeStick(Joystick::AxisOption::OnlyVertical);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_TRUE(VirtualInput::AxisExists("Vertical"));
    Drag({458, 380});
    EXPECT_EQ(Knob(), (Vec3{408, 380, 0}));
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.5f);
    EXPECT_EQ(Axis("Horizontal"), 0.0f);
}

TEST_F(JoystickTest, SwitchedOffItRemovesItsAxesAndMakesNewOnesWhenBack) {
    MakeStick();
    // Full right first, so that reading 0 after the stick is back on shows a fresh axis and not
    // the old value of 1. The checks run no frame in between, so SetEnabled must act within the
    // call.
    Drag({508, 330});
    stick->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_EQ(Axis("Horizontal"), 0.0f);
    stick->SetEnabled(true);
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_EQ(Axis("Horizontal"), 0.0f);  // a new axis starts at rest
}

TEST_F(JoystickTest, ItsAxesGoWithItWhenItsObjectIsHiddenOrDestroyed) {
    MakeStick();
    knob->SetActive(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
    knob->SetActive(true);
    Frame();
    ASSERT_TRUE(VirtualInput::AxisExists("Vertical"));
    Destroy(knob);
    Frame();
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
}

TEST_F(JoystickTest, MovingTheCentreTakesEffectAtTheNextDrag) {
    MakeStick();
    Joystick::m_StartPos = {500, 300, 0};
    // The knob is still at 408 when it is grabbed, yet the drag is measured from the new centre:
    // 550 - 500 is 50 px, or 0.5. From the old one it would be 142 px, clamped to 1.
    Drag({550, 300});
    EXPECT_EQ(Knob(), (Vec3{550, 300, 0}));
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.5f);
}

// ---- placement --------------------------------------------------------------

class ButtonMoveTest : public JoystickTest {
protected:
    ButtonMove* panel = nullptr;
    GameObject* move = nullptr;
    GameObject* moveInGame = nullptr;
    void MakePanel() {
        GameObject& o = Make("Placement");
        move = &Make("Move");
        moveInGame = &Make("MoveInGame");
        panel = &o.Add<ButtonMove>();
        panel->Move = Ref<GameObject>(move);
        panel->MoveInGame = Ref<GameObject>(moveInGame);
        Frame();
    }
    void ExpectPlacedAt(Vec3 p) {
        EXPECT_EQ(move->Position(), p);
        EXPECT_EQ(moveInGame->Position(), p);
    }
};

TEST_F(ButtonMoveTest, PlacesBothObjectsAtTheStoredCentre) {
    MakePanel();
    ExpectPlacedAt({408, 330, 0});
}

TEST_F(ButtonMoveTest, ArrowsStepTenPixelsFromTheStoredPlace) {
    MakePanel();
    for (int i = 0; i < 3; ++i) panel->OnButtonPressUp();
    panel->OnButtonPressLeft();
    EXPECT_EQ(Prefs::GetFloat("UpDown", 0), 360);
    EXPECT_EQ(Prefs::GetFloat("Side", 0), 398);
    EXPECT_EQ(Joystick::m_StartPos, (Vec3{398, 360, 0}));
    ExpectPlacedAt({398, 360, 0});

    // The step starts from the store, not from where the objects were moved.
    move->SetPosition({0, 0, 0});
    // Side goes from 398 to 408 and UpDown from 360 to 350. Steps taken from the moved object
    // would end at 10 across and -10 up.
    panel->OnButtonPressRight();
    panel->OnButtonPressDown();
    EXPECT_EQ(Joystick::m_StartPos, (Vec3{408, 350, 0}));
    ExpectPlacedAt({408, 350, 0});
}

TEST_F(ButtonMoveTest, ResetRestoresTheDefaultPlace) {
    MakePanel();
    panel->OnButtonPressRight();
    panel->OnButtonPressDown();
    panel->OnButtonPressReset();
    // The fallback of 0 shows that Reset writes the defaults into the store; a key that was merely
    // erased would read as 0 here.
    EXPECT_EQ(Prefs::GetFloat("Side", 0), 408);
    EXPECT_EQ(Prefs::GetFloat("UpDown", 0), 330);
    EXPECT_EQ(Joystick::m_StartPos, (Vec3{408, 330, 0}));
    ExpectPlacedAt({408, 330, 0});
}

TEST_F(ButtonMoveTest, HoldingEBringsTheCentreBackForThisRunOnly) {
    MakePanel();
    panel->OnButtonPressUp();
    panel->OnButtonPressUp();
    KeyDown(Key::E);
    Frame();
    EXPECT_EQ(Joystick::m_StartPos, (Vec3{408, 330, 0}));
    EXPECT_EQ(Prefs::GetFloat("UpDown", 0), 350);
    ExpectPlacedAt({408, 350, 0});
    // E is let go before MakeStick runs its frame, so no held key can put the default centre back
    // over the one just reloaded.
    KeyUp(Key::E);
    MakeStick();  // the next joystick reloads the stored place
    EXPECT_EQ(Joystick::m_StartPos, (Vec3{408, 350, 0}));
}

// Each handler's steps run in order; a missing placed object stops it there.
struct PanelStopCase {
    void (ButtonMove::*press)();
    bool moveSet;        // Move set (else MoveInGame is the missing one)
    Vec3 centre;         // m_StartPos afterwards
    float side, upDown;  // stored afterwards (-1: not stored)
    Vec3 moveAt;         // where Move stands afterwards
};

class ButtonMoveStopTest : public ButtonMoveTest,
                           public ::testing::WithParamInterface<PanelStopCase> {};

TEST_P(ButtonMoveStopTest, AMissingObjectStopsTheRestOfThePress) {
    const PanelStopCase& c = GetParam();
    MakePanel();
    Joystick::m_StartPos = {1, 1, 0};
    if (c.moveSet)
        panel->MoveInGame = Ref<GameObject>();
    else
        panel->Move = Ref<GameObject>();
    ButtonMove* p = panel;
    auto press = c.press;
    world().Invoke(
        p, [p, press] { (p->*press)(); }, "the press");
    EXPECT_EQ(Warnings(c.moveSet ? "field 'MoveInGame'" : "field 'Move'"), 1);
    EXPECT_EQ(Joystick::m_StartPos, c.centre);
    EXPECT_EQ(Prefs::GetFloat("Side", -1), c.side);
    EXPECT_EQ(Prefs::GetFloat("UpDown", -1), c.upDown);
    EXPECT_EQ(move->Position(), c.moveAt);
}

// With MoveInGame missing, an up arrow has already put Move at 340 when it stops, while the centre
// stays at (1, 1) and both stored values read as the fallback, -1. With Move missing, it stops
// before Move changes.
INSTANTIATE_TEST_SUITE_P(
    MissingObjects, ButtonMoveStopTest,
    ::testing::Values(
        // An arrow places the objects before it moves the centre and stores the step.
        PanelStopCase{&ButtonMove::OnButtonPressUp, false, {1, 1, 0}, -1, -1, {408, 330, 0}},
        PanelStopCase{&ButtonMove::OnButtonPressUp, true, {1, 1, 0}, -1, -1, {408, 340, 0}},
        // Reset stores and moves the centre before it places the objects.
        PanelStopCase{
            &ButtonMove::OnButtonPressReset, false, {408, 330, 0}, 408, 330, {408, 330, 0}},
        PanelStopCase{
            &ButtonMove::OnButtonPressReset, true, {408, 330, 0}, 408, 330, {408, 330, 0}}));

// A thumb landing on the ring, off the knob, takes the knob at once and walks.
TEST_F(JoystickTest, AThumbOnTheRingTakesTheKnob) {
    canvas = &MakeCanvas(world());
    GameObject& ring = MakeElement(world(), *canvas, "Ring", {408, 330}, {240, 240});
    ring.Add<game::StickRing>();
    knob = &MakeElement(world(), ring, "Knob", {408, 330}, {110, 110}, 2);
    stick = &knob->Add<Joystick>();
    Frame();
    world().pointers().Down(0, {408, 330 + 90});  // 90 px up: outside the 55 px knob
    // No move is sent before this frame: pressing the ring is enough to shift the knob, while a
    // press on the knob itself leaves it still. The ring reaches 120 px from the centre, so a
    // thumb 90 px up is on it and gives 90 / 100.
    Frame();
    EXPECT_EQ(Knob(), (Vec3{408, 420, 0}));
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.9f);
    world().pointers().Move(0, {408 - 50, 330 + 90});
    Frame();
    EXPECT_FLOAT_EQ(Axis("Horizontal"), -0.5f);
    world().pointers().Up(0, {408 - 50, 330 + 90});
    Frame();
    EXPECT_EQ(Knob(), (Vec3{408, 330, 0}));
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace gloam::testing
