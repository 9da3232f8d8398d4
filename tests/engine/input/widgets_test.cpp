// Sliders under a pointer, panels over others taking the
// pointer, buttons that look hovered, and touch-only controls on a desktop.
#include <gtest/gtest.h>

#include "engine/ui/prompt_shortcut.h"
#include "engine/ui/ui_layout.h"
#include "support/ui_rig.h"

namespace gloam::testing {
namespace {

// The tests feed presses and moves to the world's PointerRouter, run frames, and then read what
// the widgets did. ValueRecorder and Pressable are the receiving ends, scripts whose methods are
// attached to sliders and buttons as handlers and which record each call. Pointer id -1 stands for
// the mouse and 0 for a finger. Hover marks and button presses are read after a frame has run, so
// a test that changes the pointer steps the world before it checks.
class ValueRecorder : public Script {
public:
    std::vector<float> values;
    void Changed(float v) { values.push_back(v); }
};

class Pressable : public Script {
public:
    int presses = 0;
    void Press() { ++presses; }
};

class WidgetsTest : public WorldTest {
protected:
    PointerRouter& pointers() { return world().pointers(); }
    // Press and release at one point, then one frame so that the button's handler has run by the
    // time the caller checks.
    void Click(Vec2 p, int id = -1) {
        pointers().Down(id, p);
        pointers().Up(id, p);
        Frame();
    }
    // Returns the script that counts presses rather than the button. The position is the element's
    // centre on the screen, even for one placed inside a panel, so the button reaches 40 to each
    // side and 20 up and down.
    Pressable& ButtonAt(GameObject& canvas, const std::string& name, Vec2 at, int order = 0) {
        GameObject& o = MakeElement(world(), canvas, name, at, {80, 40}, order);
        auto& target = o.Add<Pressable>();
        o.Add<Button>().AddHandler(target, &Pressable::Press);
        return target;
    }
};

TEST_F(WidgetsTest, ASliderFollowsADragAndAClickOnItsTrackOncePerChange) {
    GameObject& canvas = MakeCanvas(world());
    GameObject& o = MakeElement(world(), canvas, "Volume", {300, 100}, {200, 30});
    Slider& slider = o.Add<Slider>();
    // The track is 200 wide about x 300, so it runs from 200 to 400 and maps onto -40 to 0.
    slider.SetRange(-40, 0);
    auto& rec = Make("Scripts").Add<ValueRecorder>();
    slider.AddValueHandler(rec, &ValueRecorder::Changed);
    Frame();

    pointers().Down(-1, {200, 100});  // the track's left end
    // (250 - 200) / 200 = 0.25 of the range, and -40 + 0.25 x 40 = -30.
    pointers().Move(-1, {250, 100});  // a quarter of the way
    pointers().Move(-1, {250, 105});  // the same value: no second call
    pointers().Move(-1, {900, 100});  // beyond the end: held at the top
    pointers().Up(-1, {900, 100});
    Frame();
    // The press already counts as a change, while the sideways move and the release add nothing.
    EXPECT_EQ(rec.values, (std::vector<float>{-40, -30, 0}));

    Click({350, 100}, 0);  // a finger's tap on the track jumps there
    // (350 - 200) / 200 = 0.75, and -40 + 0.75 x 40 = -10.
    EXPECT_FLOAT_EQ(slider.Value(), -10);
    EXPECT_EQ(rec.values.size(), 4u);
}

TEST_F(WidgetsTest, APanelOverOthersTakesThePointerAndNothingBehindItReacts) {
    GameObject& hud = MakeCanvas(world(), "Hud", 10);
    GameObject& look = MakeCanvas(world(), "Look", 1);
    Pressable& pause = ButtonAt(hud, "Pause", {1200, 650});  // outside the panel
    Pressable& under = ButtonAt(look, "Under", {640, 360});  // beneath it
    // Covers x 440 to 840 and y 210 to 510. Pause lies outside that, so only the modal flag can
    // keep the pointer from it.
    GameObject& panel = MakeElement(world(), hud, "Panel", {640, 360}, {400, 300}, 20);
    panel.FindPtr<UiElement>()->modal = true;
    // A child of the modal panel, so it must still react although the rest of its canvas is shut
    // off.
    Pressable& resume = ButtonAt(panel, "Resume", {640, 360}, 20);
    // Canvas order 30 is above the Hud's 10, and what lies above a modal panel keeps its pointer.
    GameObject& over = MakeCanvas(world(), "Over", 30);
    Pressable& card = ButtonAt(over, "Card", {100, 100});  // drawn over the panel
    Frame();
    EXPECT_EQ(TopModalPanel(world()), &panel);

    for (Vec2 p : {Vec2{1200, 650}, Vec2{640, 360}, Vec2{100, 100}}) Click(p);
    EXPECT_EQ(pause.presses, 0);
    EXPECT_EQ(under.presses, 0);
    EXPECT_EQ(resume.presses, 1);
    EXPECT_EQ(card.presses, 1);

    // Hiding the panel hides Resume with it, so the same click at the centre now falls through to
    // Under.
    panel.SetActive(false);
    Frame();
    EXPECT_EQ(TopModalPanel(world()), nullptr);
    for (Vec2 p : {Vec2{1200, 650}, Vec2{640, 360}}) Click(p);
    EXPECT_EQ(pause.presses, 1);
    EXPECT_EQ(under.presses, 1);
}

TEST_F(WidgetsTest, TheMouseOverAButtonMarksItHovered) {
    GameObject& canvas = MakeCanvas(world());
    GameObject& a = MakeElement(world(), canvas, "A", {100, 100}, {80, 40});
    Button& ba = a.Add<Button>();
    GameObject& b = MakeElement(world(), canvas, "B", {300, 100}, {80, 40});
    Button& bb = b.Add<Button>();
    pointers().Move(-1, {100, 100});
    Frame();
    EXPECT_TRUE(ba.hovered);
    // 10 off the centre, still within the button's 20. One move both clears the old button and
    // marks the new one.
    pointers().Move(-1, {300, 110});
    Frame();
    EXPECT_FALSE(ba.hovered);
    EXPECT_TRUE(bb.hovered);
    pointers().Move(-1, {600, 600});
    Frame();
    EXPECT_FALSE(bb.hovered);
}

TEST_F(WidgetsTest, TouchOnlyControlsAreHiddenUntilTheFirstTouch) {
    GameObject& canvas = MakeCanvas(world());
    Pressable& stick = ButtonAt(canvas, "Stick", {400, 300});
    canvas.Children()[0]->FindPtr<UiElement>()->touchOnly = true;
    Frame();
    // Asks for the draw order afresh on each call, so a change of input mode shows without another
    // frame.
    auto drawn = [&] {
        for (const UiEntry& e : UiDrawOrder(world()))
            if (e.object->Name() == "Stick") return true;
        return false;
    };
    EXPECT_FALSE(drawn());
    Click({400, 300});  // the mouse does not find it
    EXPECT_EQ(stick.presses, 0);

    world().input().pointerMode = true;  // the player turned them on for the mouse
    EXPECT_TRUE(drawn());
    // Turned off again so that the next check rests on touch mode alone.
    world().input().pointerMode = false;
    world().input().mode = InputMode::Touch;  // a finger arrived
    EXPECT_TRUE(drawn());
    Click({400, 300}, 0);
    EXPECT_EQ(stick.presses, 1);
}

}  // namespace
}  // namespace gloam::testing

namespace gloam::testing {
namespace {

TEST_F(WidgetsTest, ADevicesPromptRequestPressesThePromptOnScreenAsFDoes) {
    InstallPromptShortcut(world());
    GameObject& canvas = MakeCanvas(world());
    Pressable& pause = ButtonAt(canvas, "Pause", {1200, 650});  // on screen all along
    GameObject& prompt = MakeElement(world(), canvas, "Prompt", {640, 200}, {300, 80});
    // Pause carries no such mark, which is why a request must leave it unpressed.
    prompt.FindPtr<UiElement>()->shortcut = true;
    auto& take = prompt.Add<Pressable>();
    prompt.Add<Button>().AddHandler(take, &Pressable::Press);
    prompt.SetActive(false);
    Frame();
    // Made while the prompt is hidden. It must lapse, since a request kept until the prompt
    // appears could add a press to the count below.
    world().input().RequestPrompt();  // a click with the cursor captured
    Frame();
    EXPECT_EQ(take.presses, 0);  // no prompt shown yet
    prompt.SetActive(true);
    Frame();
    world().input().RequestPrompt();
    Frame();
    // A second frame gives the press time to reach its handler, and the count of exactly one shows
    // that it is not repeated.
    Frame();
    EXPECT_EQ(take.presses, 1);
    EXPECT_EQ(pause.presses, 0);
}

}  // namespace
}  // namespace gloam::testing
