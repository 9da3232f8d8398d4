// A panel worked with the keyboard: the focus starts on its first item and
// wears a mark, the arrows move it (round the ends) and step a focused
// slider, Enter presses, Escape closes, and no key given to a panel walks.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_feed.h"
#include "engine/ui/prompt_shortcut.h"
#include "platform/input.h"
#include "support/ui_rig.h"

namespace gloam::testing {
namespace {

class Pressable : public Script {
public:
    int presses = 0;
    void Press() { ++presses; }
};

class PanelFocusTest : public WorldTest {
protected:
    PanelFocusTest() : feed(world()) {
        InstallPromptShortcut(world());
        GameObject& canvas = MakeCanvas(world());
        panel = &MakeElement(world(), canvas, "Panel", {640, 360}, {600, 500});
        panel->FindPtr<UiElement>()->modal = true;
        top = &ButtonAt("Top", {640, 500});
        low = &ButtonAt("Low", {640, 400});
        GameObject& s = MakeElement(world(), *panel, "Volume", {640, 300}, {300, 30});
        slider = &s.Add<Slider>();
        slider->SetRange(0, 1);
        slider->SetValueQuiet(0.5f);
        Frames(2);
    }
    Pressable& ButtonAt(const std::string& name, Vec2 at) {
        GameObject& o = MakeElement(world(), *panel, name, at, {200, 50});
        auto& target = o.Add<Pressable>();
        o.Add<Button>().AddHandler(target, &Pressable::Press);
        return target;
    }
    // A key as the keyboard gives it: down, a frame, up.
    void Tap(Key k) {
        feed.KeyDown(k);
        Frame();
        feed.KeyUp(k);
        Frame();
    }
    std::string FocusedName() {
        GameObject* o = world().pointers().focus().Focused();
        return o ? o->Name() : "";
    }
    bool Marked(const char* name) {
        return panel->FindPath(name).TryGet()->FindPtr<UiElement>()->focused;
    }

    InputFeed feed;
    GameObject* panel = nullptr;
    Pressable* top = nullptr;
    Pressable* low = nullptr;
    Slider* slider = nullptr;
};

TEST_F(PanelFocusTest, ArrowsMoveAMarkedFocusEnterPressesAndTheSliderSteps) {
    EXPECT_EQ(FocusedName(), "Top");  // as the panel opens
    EXPECT_TRUE(Marked("Top"));
    struct Step {
        Key key;
        const char* focus;
    } steps[] = {{Key::Down, "Low"},  {Key::Down, "Volume"},  {Key::Down, "Top"},  // round
                 {Key::Up, "Volume"}, {Key::Right, "Volume"}, {Key::Up, "Low"}};
    for (const Step& s : steps) {
        Tap(s.key);
        EXPECT_EQ(FocusedName(), s.focus);
        EXPECT_TRUE(Marked(s.focus)) << s.focus;
    }
    EXPECT_FALSE(Marked("Top"));
    EXPECT_FLOAT_EQ(slider->Value(), 0.55f);  // one step of a twentieth
    Tap(Key::Enter);
    Tap(Key::Space);
    EXPECT_EQ(low->presses, 2);
    EXPECT_EQ(top->presses, 0);
    // None of it reached the player's keys.
    EXPECT_FALSE(world().input().Held(Key::Down));
    EXPECT_FALSE(world().input().Pressed(Key::Space));
}

TEST_F(PanelFocusTest, HeldWalkingKeysWalkOnlyWhileNoPanelIsShown) {
    feed.KeyDown(Key::W);
    Frame();
    EXPECT_EQ(VirtualInput::AxisValue("Vertical"), 0.0f);
    panel->SetActive(false);
    Frame();
    EXPECT_EQ(VirtualInput::AxisValue("Vertical"), 1.0f);
}

TEST_F(PanelFocusTest, TheMouseTakesTheFocusAndTouchShowsNoMark) {
    Frames(3);  // where the cursor is as a panel opens counts for nothing
    feed.PointerMove(-1, {640, 400});
    Frames(2);
    EXPECT_EQ(FocusedName(), "Low");
    feed.PointerDown(0, {100, 100});  // a finger
    feed.PointerUp(0, {100, 100});
    Frame();
    EXPECT_FALSE(Marked("Low"));
    EXPECT_EQ(FocusedName(), "Low");
}

TEST_F(PanelFocusTest, EscapePressesAnEscapeButtonThatThePhonesBackKeyLeavesAlone) {
    Button& b = *panel->FindPath("Low").TryGet()->FindPtr<Button>();
    b.escapeKey = true;
    Tap(Key::Back);
    EXPECT_EQ(low->presses, 0);
    Tap(Key::Escape);
    EXPECT_EQ(low->presses, 1);
    b.escapeKey = false;
    b.backKey = true;
    Tap(Key::Back);
    EXPECT_EQ(low->presses, 2);
}

}  // namespace
}  // namespace gloam::testing
