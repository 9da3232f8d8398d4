// Where on-screen elements land, which one a pointer hits, and which button
// the prompt shortcut presses.
#include "engine/ui/ui_layout.h"

#include "engine/input/pointers.h"
#include "engine/ui/prompt_shortcut.h"
#include "platform/script.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Stands in for game code behind a button. MakeButton and MakePrompt put one on the same object as
// the Button and register Hit as its handler, so a test proves a press, or the lack of one, by
// reading the count from the reference it got back.
class Counter : public Script {
public:
    void Hit() { ++presses; }
    int presses = 0;
};

// The helpers only build objects. A test that checks positions or hits then runs a Frame and calls
// LayoutCanvases itself with the screen size it wants, because that size sets the scale behind
// each expected number.
class UiLayout : public WorldTest {
protected:
    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& o = Make(name);
        o.Add<Canvas>().sortOrder = sortOrder;
        return o;
    }
    // The position is local to the parent and names the element's centre, with y growing upwards.
    // Directly under a canvas it is in units of the 1280 x 720 reference area, so {100, 50} with
    // size {200, 100} spans 0 to 200 across and 0 to 100 up.
    GameObject& MakeElement(const std::string& name, GameObject& parent, Vec2 at, Vec2 size,
                            int order = 0) {
        GameObject& o = Make(name, &parent);
        o.SetLocalPosition({at.x, at.y, 0});
        auto& e = o.Add<UiElement>();
        e.size = size;
        e.order = order;
        return o;
    }
    Counter& MakeButton(GameObject& o) {
        auto& c = o.Add<Counter>();
        o.Add<Button>().AddHandler(c, &Counter::Hit);
        return c;
    }
    // A prompt's button: marked for the keyboard shortcut, as the prompt prefab is.
    Counter& MakePrompt(GameObject& o) {
        // An object from MakeElement already carries a UiElement, which must be the one marked. A
        // bare object has none and gets one here, without a size.
        if (UiElement* e = o.FindPtr<UiElement>())
            e->shortcut = true;
        else
            o.Add<UiElement>().shortcut = true;
        auto& c = o.Add<Counter>();
        o.Add<Button>().AddHandler(c, &Counter::Hit);
        return c;
    }
    // Keeps the order UiHitTest gives, so comparing the whole list checks the stacking as well as
    // which elements were hit.
    std::vector<std::string> Hits(Vec2 p) {
        std::vector<std::string> names;
        for (UiElement* e : UiHitTest(world(), p)) names.push_back(e->Object().Name());
        return names;
    }
};

TEST_F(UiLayout, CanvasScalesTheReferenceAreaToFitTheScreenCentred) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& e = MakeElement("E", canvas, {100, 50}, {200, 100});
    Frame();
    // The factor is the smaller of w / 1280 and h / 720, and the space left over is split evenly.
    // For 1280 x 1024 that is min(1, 1.42) = 1, which leaves 304 pixels of height, so E moves up
    // by 152.
    struct Case {
        int w, h;
        float factor;
        Vec2 centre;  // of E on the screen
    } cases[] = {
        {1280, 720, 1.0f, {100, 50}},        {2560, 1440, 2.0f, {200, 100}},
        {1280, 1024, 1.0f, {100, 50 + 152}},  // taller screen: bands above and below
        {1920, 720, 1.0f, {100 + 320, 50}},   // wider screen: bands left and right
        {640, 360, 0.5f, {50, 25}},
    };
    // The same objects are laid out for each size in turn, so a scale that built up from the case
    // before would fail: the factor has to come back from 2 to 1 at the third size.
    for (const Case& c : cases) {
        LayoutCanvases(world(), c.w, c.h);
        EXPECT_FLOAT_EQ(canvas.LocalScale().x, c.factor) << c.w << "x" << c.h;
        UiRect r = ScreenRect(*e.FindPtr<UiElement>());
        EXPECT_NEAR(r.Centre().x, c.centre.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(r.Centre().y, c.centre.y, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(r.Size().x, 200 * c.factor, 1e-3);
        EXPECT_NEAR(r.Size().y, 100 * c.factor, 1e-3);
    }
}

// An anchored element keeps its scaled distance from the named edges of the safe area instead of
// from the centred reference area; one without an anchor stays with the centred area.
TEST_F(UiLayout, AnchoredElementsKeepToTheScreensEdgesInsideTheSafeArea) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& pause = MakeElement("Pause", canvas, {1222, 662}, {80, 80});
    pause.FindPtr<UiElement>()->anchor = "topRight";
    GameObject& jump = MakeElement("Jump", canvas, {1170, 150}, {120, 120});
    jump.FindPtr<UiElement>()->anchor = "bottomRight";
    GameObject& mark = MakeElement("Mark", canvas, {150, 700}, {280, 26});
    mark.FindPtr<UiElement>()->anchor = "left";
    GameObject& middle = MakeElement("Middle", canvas, {640, 360}, {10, 10});
    Frame();
    // A phone held landscape (2532 x 1170, factor 1.625): bands of 226 px either side.
    world().input().safeArea = {30, 90, 0, 20};
    for (int pass = 0; pass < 2; ++pass) {  // laid out again, it stays put
        LayoutCanvases(world(), 2532, 1170);
        const float f = 1170.0f / 720.0f;
        UiRect p = ScreenRect(*pause.FindPtr<UiElement>());
        // Pause's right edge is at 1222 + 40 = 1262, which is 18 units from the reference edge.
        // That gives 18 * 1.625 + 90 = 119.25 pixels from the screen's right, the 90 being the
        // inset on that side.
        EXPECT_NEAR(2532 - p.max.x, (1280 - 1262) * f + 90, 1e-2);
        EXPECT_NEAR(1170 - p.max.y, (720 - 702) * f, 1e-2);
        UiRect j = ScreenRect(*jump.FindPtr<UiElement>());
        EXPECT_NEAR(2532 - j.max.x, (1280 - 1230) * f + 90, 1e-2);
        // Jump's lower edge is at 150 - 60 = 90 units, so it lands at 146.25 + 20 = 166.25 pixels:
        // the bottom inset is added after scaling.
        EXPECT_NEAR(j.min.y, 90 * f + 20, 1e-2);
        UiRect m = ScreenRect(*mark.FindPtr<UiElement>());
        EXPECT_NEAR(m.min.x, 10 * f + 30, 1e-2);
        EXPECT_NEAR(m.Centre().y, 700 * f, 1e-2);  // only its side moves
        // With no anchor, the insets do not shift it: 226 + 640 * 1.625 = 1266, half of 2532.
        EXPECT_NEAR(ScreenRect(*middle.FindPtr<UiElement>()).Centre().x, 2532 / 2.0f, 1e-2);
    }
}

TEST_F(UiLayout, AFillingCanvasCoversTheWholeScreenOnEachAxis) {
    GameObject& look = MakeCanvas("Look");
    // Each axis now gets its own factor, 2532 / 1280 across and 1170 / 720 up, so no bands are
    // left and shapes may stretch.
    look.FindPtr<Canvas>()->fillScreen = true;
    GameObject& field = MakeElement("Field", look, {960, 360}, {640, 720});
    Frame();
    LayoutCanvases(world(), 2532, 1170);
    UiRect r = ScreenRect(*field.FindPtr<UiElement>());
    EXPECT_NEAR(r.min.x, 2532 / 2.0f, 1e-2);  // the right half, to the screen's edge
    EXPECT_NEAR(r.max.x, 2532, 1e-2);
    EXPECT_NEAR(r.min.y, 0, 1e-2);
    EXPECT_NEAR(r.max.y, 1170, 1e-2);
    // x is about 2405, past 226 + 2080 = 2306 where a fitted reference area would end, so the hit
    // shows that the filled part takes pointers too.
    EXPECT_EQ(Hits({2532 * 0.95f, 600}), (std::vector<std::string>{"Field"}));
}

TEST_F(UiLayout, AFingerHitsASmallButtonFromAThumbsWidthButAMouseDoesNot) {
    GameObject& under = MakeCanvas("Under", 0);
    // Because it covers the whole screen, a point that misses the controls above reports "Field"
    // and not "none".
    MakeElement("Field", under, {640, 360}, {1280, 720});  // a look field behind everything
    GameObject& canvas = MakeCanvas("Hud", 5);
    GameObject& slider = MakeElement("Slider", canvas, {640, 300}, {400, 15});
    slider.Add<Slider>();
    GameObject& small = MakeElement("Small", canvas, {640, 500}, {30, 30});
    MakeButton(small);
    GameObject& big = MakeElement("Big", canvas, {200, 500}, {200, 100});
    MakeButton(big);
    Frame();
    LayoutCanvases(world(), 1280, 720);
    world().input().pixelsPerPoint = 2;  // 44 points are 88 screen pixels
    PointerRouter& r = world().pointers();
    auto name = [](UiElement* e) { return e ? e->Object().Name() : std::string("none"); };
    // The track is 15 high around y = 300. For a finger it grows to 88, from 256 to 344, so 340
    // hits and 350 below does not.
    EXPECT_EQ(name(r.HitTest({640, 300 + 40}, true)), "Slider");  // 40 px above its 15 px track
    EXPECT_EQ(name(r.HitTest({640, 300 + 40}, false)), "Field");  // the mouse is precise
    EXPECT_EQ(name(r.HitTest({640, 300 + 50}, true)), "Field");   // beyond 44 points
    // Growth applies to both axes: the 30 x 30 button reaches 44 pixels from its centre each way,
    // and this point is 40 away on each.
    EXPECT_EQ(name(r.HitTest({640 + 40, 500 - 40}, true)), "Small");
    EXPECT_EQ(name(r.HitTest({200 + 100 + 20, 500}, true)), "Field");  // big enough: no growth
    UiRect hit = TouchHitRect(*small.FindPtr<UiElement>(), 2);
    EXPECT_NEAR(hit.Size().x, 88, 1e-3);
    EXPECT_NEAR(hit.Size().y, 88, 1e-3);
    // A finger down beside the small button and up there again presses it.
    Counter& presses = *small.FindPtr<Counter>();
    // The point is outside the drawn button, which ends at x = 655, so the press depends on the
    // router using the grown area for a real touch and not only in HitTest.
    r.Down(0, {640 + 40, 500 + 30});
    r.Up(0, {640 + 40, 500 + 30});
    Frame();
    EXPECT_EQ(presses.presses, 1);
}

// The player's position, turn and scale must not leak into the canvas. At 2560 x 1440 the factor
// is 2, so E is centred at (200, 100) and 400 wide whatever the parent does.
TEST_F(UiLayout, CanvasUnderAMovingObjectStaysOnTheScreen) {
    GameObject& player = Make("Player");
    player.SetLocalPosition({12, 3, -40});
    player.SetLocalEulerAngles({0, 75, 0});
    player.SetLocalScale({2, 2, 2});
    GameObject& hud = Make("HUD", &player);
    hud.Add<Canvas>();
    GameObject& e = MakeElement("E", hud, {100, 50}, {200, 100});
    GameObject& inner = Make("Inner", &hud);
    inner.Add<Canvas>();  // a canvas inside a canvas takes the outer one's scale
    GameObject& f = MakeElement("F", inner, {10, 10}, {20, 20});
    Frame();
    LayoutCanvases(world(), 2560, 1440);
    UiRect r = ScreenRect(*e.FindPtr<UiElement>());
    EXPECT_NEAR(r.Centre().x, 200, 1e-2);
    EXPECT_NEAR(r.Centre().y, 100, 1e-2);
    EXPECT_NEAR(r.Size().x, 400, 1e-2);
    UiRect q = ScreenRect(*f.FindPtr<UiElement>());
    // Scaled once, 10 becomes 20 and the width 20 becomes 40. If the inner canvas applied the
    // factor again, these would be 40 and 80.
    EXPECT_NEAR(q.Centre().x, 20, 1e-2);
    EXPECT_NEAR(q.Size().x, 40, 1e-2);
}

TEST_F(UiLayout, HitsComeTopMostFirst) {
    GameObject& low = MakeCanvas("Low", 0);
    GameObject& high = MakeCanvas("High", 5);
    GameObject& panel = MakeElement("Panel", low, {640, 360}, {400, 400});
    MakeElement("Child", panel, {0, 0}, {100, 100});      // children draw over their parent
    MakeElement("Raised", low, {640, 360}, {50, 50}, 3);  // higher order draws over both
    MakeElement("Overlay", high, {640, 360}, {20, 20});   // the higher canvas over everything
    MakeElement("Beside", low, {100, 100}, {50, 50});
    Frame();
    LayoutCanvases(world(), 1280, 720);
    EXPECT_EQ(Hits({640, 360}), (std::vector<std::string>{"Overlay", "Raised", "Child", "Panel"}));
    // x = 680 is inside Child (590 to 690) but past Raised (ends at 665) and Overlay (ends at
    // 650), so only the lower two remain.
    EXPECT_EQ(Hits({640 + 40, 360}), (std::vector<std::string>{"Child", "Panel"}));
    EXPECT_EQ(Hits({100, 100}), (std::vector<std::string>{"Beside"}));
    EXPECT_TRUE(Hits({1000, 700}).empty());
    // What is drawn on top is what the pointer router hits.
    for (Vec2 p : {Vec2{640, 360}, Vec2{680, 360}, Vec2{100, 100}, Vec2{1000, 700}}) {
        auto hits = UiHitTest(world(), p);
        EXPECT_EQ(world().pointers().HitTest(p), hits.empty() ? nullptr : hits.front())
            << p.x << "," << p.y;
    }
}

// Each switch is tested against elements that would otherwise be hit at the same point. After the
// first layout no further frame is run, so the hit test has to read the current state by itself.
TEST_F(UiLayout, HiddenAndPointerDeafElementsAreNotHit) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& under = MakeElement("Under", canvas, {640, 360}, {300, 300});
    GameObject& hidden = MakeElement("Hidden", canvas, {640, 360}, {100, 100});
    GameObject& deaf = MakeElement("Deaf", canvas, {640, 360}, {100, 100});
    deaf.FindPtr<UiElement>()->receivesPointer = false;
    hidden.SetActive(false);
    Frame();
    LayoutCanvases(world(), 1280, 720);
    EXPECT_EQ(Hits({640, 360}), (std::vector<std::string>{"Under"}));
    under.FindPtr<UiElement>()->SetEnabled(false);
    EXPECT_TRUE(Hits({640, 360}).empty());
    canvas.FindPtr<Canvas>()->SetEnabled(false);
    // Hidden is shown again only after the canvas is off. It is now the one element that could be
    // hit, so an empty result can come only from the canvas.
    hidden.SetActive(true);
    EXPECT_TRUE(Hits({640, 360}).empty()) << "nothing under a switched-off canvas is hit";
}

TEST_F(UiLayout, ShortcutPressesTheShownPromptButNotTheJoystickOrTheHud) {
    GameObject& canvas = MakeCanvas("Canvas");
    // Shown with the prompt and above it, but not marked: passed over whatever its name.
    GameObject& stick = MakeElement("Joystick", canvas, {150, 150}, {200, 200}, 9);
    Counter& stickPresses = MakeButton(stick);
    stick.SetActive(false);
    GameObject& pause =
        MakeElement("PauseButton", canvas, {1200, 650}, {80, 80}, 8);  // on screen all along
    Counter& pausePresses = MakeButton(pause);
    GameObject& door = MakeElement("DoorPrompt", canvas, {640, 200}, {300, 80}, 5);
    Counter& doorPresses = MakePrompt(door);
    door.SetActive(false);
    // Same place as the door but order 0 against its 5, so once both are shown the door is the
    // top-most prompt.
    GameObject& key = MakeElement("KeyPrompt", canvas, {640, 200}, {300, 80});
    Counter& keyPresses = MakePrompt(key);
    key.SetActive(false);
    InstallPromptShortcut(world());
    Frame();

    TapKey(Key::F);
    EXPECT_EQ(pausePresses.presses, 0) << "no prompt on screen: F does nothing";
    key.SetActive(true);  // the player walked into the key's zone
    stick.SetActive(true);
    TapKey(Key::F);
    EXPECT_EQ(keyPresses.presses, 1);
    TapKey(Key::Enter);
    EXPECT_EQ(keyPresses.presses, 2);
    TapKey(Key::E);  // E places the joystick; it presses nothing
    EXPECT_EQ(keyPresses.presses, 2);

    // Held down, the key presses once, on the frame it went down.
    KeyDown(Key::F);
    // The count goes from 2 to 3 over three held frames; a shortcut that fired on each frame would
    // reach 5.
    Frames(3);
    KeyUp(Key::F);
    EXPECT_EQ(keyPresses.presses, 3);

    // The top-most prompt wins; a non-interactable one is passed over.
    door.SetActive(true);
    TapKey(Key::F);
    EXPECT_EQ(doorPresses.presses, 1);
    door.FindPtr<Button>()->SetInteractable(false);
    TapKey(Key::F);
    EXPECT_EQ(doorPresses.presses, 1);
    // The door is still shown on top but cannot be pressed, so the same key falls through to the
    // key prompt beneath it.
    EXPECT_EQ(keyPresses.presses, 4);

    // While the game is paused the shortcut rests.
    world().SetTimeScale(0);
    TapKey(Key::F);
    EXPECT_EQ(keyPresses.presses, 4);
    // The stick has been on screen since the first prompt appeared, with the highest order of all,
    // so a zero here covers every key tapped above.
    EXPECT_EQ(stickPresses.presses, 0);
    EXPECT_EQ(pausePresses.presses, 0);
}

// Two ways to have no prompt: one is marked but hidden, the other is marked and active but has no
// canvas above it.
TEST_F(UiLayout, ShortcutWithNoPromptDoesNothing) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeElement("Panel", canvas, {640, 200}, {300, 80});
    Counter& c = MakePrompt(panel);
    panel.SetActive(false);
    GameObject& loose = MakeInactive("NotOnACanvas");
    Counter& l = MakePrompt(loose);
    InstallPromptShortcut(world());
    Frame();
    loose.SetActive(true);
    TapKey(Key::F);
    EXPECT_EQ(c.presses, 0);
    EXPECT_EQ(l.presses, 0);
    // Having nothing to press is an ordinary state, so it must not be logged as a problem.
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
