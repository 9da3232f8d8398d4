// Pointer events on on-screen elements: hit order, each pointer staying with
// what it went down on, button presses, and the touches and mouse kept in step.
#include <gtest/gtest.h>

#include "support/ui_rig.h"

namespace gloam::testing {
namespace {

// One list shared by the recorders of a test, so the order of events across different elements can
// be checked too.
struct Seen {
    std::vector<std::string> events;
};

class PointerRecorder : public Script {
public:
    // Not owned, and must be set before an event arrives: Note uses it without a null check.
    Seen* seen = nullptr;
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }

private:
    // Writes entries such as "Front.down 0 110,110". Positions are cut to whole numbers, so
    // fractions would not show in a comparison.
    void Note(const char* what, const PointerEvent& e) {
        seen->events.push_back(Object().Name() + "." + what + " " + std::to_string(e.pointerId) +
                               " " + std::to_string(int(e.position.x)) + "," +
                               std::to_string(int(e.position.y)));
    }
};

class Pressable : public Script {
public:
    int presses = 0;
    void Press() { ++presses; }
};

class PointersTest : public WorldTest {
protected:
    Seen seen;
    PointerRouter& pointers() { return world().pointers(); }
    GameObject& Recorded(GameObject& canvas, const std::string& name, Vec2 at, Vec2 size,
                         int order = 0) {
        GameObject& e = MakeElement(world(), canvas, name, at, size, order);
        // Attached right at creation, before any pointer event can reach the element.
        e.Add<PointerRecorder>().seen = &seen;
        return e;
    }
};

using Events = std::vector<std::string>;

TEST_F(PointersTest, TheTopMostElementGetsThePointerAndKeepsIt) {
    GameObject& back = MakeCanvas(world(), "Back", 0);
    GameObject& front = MakeCanvas(world(), "Front", 1);
    Recorded(front, "Front", {100, 100}, {50, 50});
    // Canvas order outranks element order: High has 5 but sits on canvas 0, so Front on canvas 1
    // still wins where they overlap.
    Recorded(back, "High", {100, 100}, {200, 200}, 5);  // a higher order on a lower canvas
    Recorded(back, "Low", {100, 100}, {200, 200}, 0);
    Frame();
    // Rectangles are centred on their position: Front reaches from 75 to 125, so 110 is inside it
    // and 180 is not, while the two back elements reach from 0 to 200.
    pointers().Down(0, {110, 110});  // inside Front
    pointers().Down(1, {180, 180});  // outside Front: High is above Low
    pointers().Move(0, {500, 500});  // dragged off: still Front's
    pointers().Up(0, {500, 500});
    pointers().Up(1, {180, 180});
    Frame();
    // Both pointers were moved within one frame, and their events still arrive in the order of the
    // calls.
    EXPECT_EQ(seen.events,
              (Events{"Front.down 0 110,110", "High.down 1 180,180", "Front.drag 0 500,500",
                      "Front.up 0 500,500", "High.up 1 180,180"}));
}

TEST_F(PointersTest, HitRectanglesFollowTheCanvasScale) {
    GameObject& canvas = MakeCanvas(world());
    canvas.SetLocalScale({2, 2, 1});  // reference pixels to screen pixels
    GameObject& e = Recorded(canvas, "Wide", {0, 0}, {10, 10});
    e.SetPosition({300, 300, 0});
    Frame();
    // Centred on 300, the scaled rectangle spans 290 to 310 on both axes, so this point is inside
    // and 311 is just outside. Unscaled it would span 295 to 305 and miss this one as well.
    pointers().Down(0, {309, 291});  // 10 x 10 reference pixels are 20 x 20 on screen
    pointers().Down(1, {311, 300});
    Frame();
    EXPECT_EQ(seen.events, (Events{"Wide.down 0 309,291"}));
}

TEST_F(PointersTest, HiddenOrSwitchedOffElementsAreNotHit) {
    GameObject& canvas = MakeCanvas(world());
    GameObject& top = Recorded(canvas, "Top", {100, 100}, {50, 50}, 2);
    Recorded(canvas, "Under", {100, 100}, {50, 50}, 1);
    GameObject& off = Recorded(canvas, "Off", {100, 100}, {50, 50}, 3);
    // Off has the highest order but takes no pointers, and Top, next below it, is hidden. Neither
    // may swallow the event, so it falls through to Under.
    off.Find<UiElement>()->receivesPointer = false;
    top.SetActive(false);
    Frame();
    pointers().Down(0, {100, 100});
    Frame();
    EXPECT_EQ(seen.events, (Events{"Under.down 0 100,100"}));
}

TEST_F(PointersTest, AButtonIsPressedWhenThePointerComesUpOnIt) {
    GameObject& canvas = MakeCanvas(world());
    GameObject& b = MakeElement(world(), canvas, "Button", {100, 100}, {80, 40});
    Button& button = b.Add<Button>();
    auto& target = Make("Target").Add<Pressable>();
    button.AddHandler(target, &Pressable::Press);
    // Its label sits on top; a tap on the words presses the button.
    MakeElement(world(), b, "Label", {100, 100}, {60, 20}, 1);
    Frame();

    // This lands on the label, a child of the button, and the button still becomes held.
    pointers().Down(0, {100, 100});
    Frame();
    EXPECT_TRUE(button.held);
    EXPECT_EQ(target.presses, 0);
    // The pointer may come up at another spot than it went down, provided that spot is on the
    // button, which spans 60 to 140 by 80 to 120.
    pointers().Up(0, {130, 110});
    Frame();
    EXPECT_FALSE(button.held);
    EXPECT_EQ(target.presses, 1);

    pointers().Down(0, {100, 100});
    pointers().Move(0, {400, 400});
    pointers().Up(0, {400, 400});  // came up elsewhere: no press
    Frame();
    EXPECT_FALSE(button.held);
    EXPECT_EQ(target.presses, 1);

    pointers().Down(0, {400, 400});  // went down elsewhere, came up on it: no press
    pointers().Up(0, {100, 100});
    button.SetInteractable(false);
    // This pointer goes down and comes up on the button itself, but the button is no longer
    // interactable, so the count stays at the one press from the first tap.
    pointers().Down(1, {100, 100});
    pointers().Up(1, {100, 100});
    Frame();
    EXPECT_EQ(target.presses, 1);
}

TEST_F(PointersTest, TouchesAndTheMouseFollowThePointers) {
    pointers().Down(3, {10, 20});
    pointers().Down(5, {30, 40});
    pointers().Move(3, {11, 21});
    // Touches change with the calls themselves; no frame has to run first.
    ASSERT_EQ(TouchCount(), 2);
    EXPECT_EQ(Touches()[0].fingerId, 3);
    EXPECT_EQ(Touches()[0].position, (Vec2{11, 21}));
    pointers().Up(3, {11, 21});
    ASSERT_EQ(TouchCount(), 1);
    // A lifted finger leaves the list at once and the later ones move up, so a touch must be
    // recognised by its fingerId and not by its index.
    EXPECT_EQ(Touches()[0].fingerId, 5);

    // The id -1 stands for the mouse, which moves without being held down.
    pointers().Move(-1, {200, 100});  // hovering
    EXPECT_EQ(MousePosition(), (Vec2{200, 100}));
    pointers().Down(-1, {201, 101});
    EXPECT_TRUE(MouseButtonHeld(0));
    pointers().Up(-1, {202, 102});
    EXPECT_TRUE(MouseButtonReleased(0));  // seen by the next frame
    EXPECT_EQ(MousePosition(), (Vec2{202, 102}));
    // The mouse press never joined the touches; the one left is finger 5.
    EXPECT_EQ(TouchCount(), 1);
}

}  // namespace
}  // namespace gloam::testing
