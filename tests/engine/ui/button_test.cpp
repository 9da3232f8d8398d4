// On-screen buttons: ordered bindings, a handler added at run time, the
// interactable state, and one failing handler not stopping the next.
#include <gmock/gmock.h>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// These tests press buttons and check which handlers ran and in what order. The handlers of two
// small scripts append their names to this shared list, which the fixture empties before each test
// because it outlives them.
std::vector<std::string> gCalls;

struct First : Script {
    Ref<GameObject> missing;
    void A() { gCalls.push_back("First.A"); }
    void Broken() {
        // The reference is never set, so this use fails and the line after it must not run.
        missing->SetActive(true);
        gCalls.push_back("never");
    }
};
struct Second : Script {
    void OnCreate() override {
        // A script binds its own handler to the button on its object.
        if (Button* b = Object().FindPtr<Button>()) b->AddHandler(*this, &Second::B);
    }
    void B() { gCalls.push_back("Second.B"); }
};

using ::testing::ElementsAre;

class ButtonTest : public WorldTest {
protected:
    ButtonTest() { gCalls.clear(); }
};

TEST_F(ButtonTest, BindingsRunInOrderAndEachAtItsOwnBoundary) {
    GameObject& panel = Make("Panel");
    Button& button = ButtonOf(panel);
    auto& first = Add<First>(Make("Holder"));
    button.AddHandler(first, &First::Broken);
    button.AddHandler(first, &First::A);
    // Second binds itself from OnCreate, after the two handlers added above, so it comes last.
    Add<Second>(panel);
    Frame();
    PressNow(panel);
    // Broken leaves no entry, only the one warning, and the two handlers behind it still run.
    EXPECT_THAT(gCalls, ElementsAre("First.A", "Second.B"));
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(ButtonTest, NonInteractableOrHiddenButtonDoesNothing) {
    GameObject& panel = Make("Panel");
    Button& button = ButtonOf(panel);
    auto& first = Add<First>(Make("Holder"));
    button.AddHandler(first, &First::A);
    Frame();
    // Each press has one obstacle: first the button is not interactable, then it is interactable
    // again but its panel is hidden.
    button.SetInteractable(false);
    PressNow(panel);
    button.SetInteractable(true);
    panel.SetActive(false);
    PressNow(panel);
    EXPECT_TRUE(gCalls.empty());
    panel.SetActive(true);
    // The last press shows that the handler was bound all along, so the empty list was not for
    // want of one.
    PressNow(panel);
    EXPECT_THAT(gCalls, ElementsAre("First.A"));
}

TEST_F(ButtonTest, HandlerOfADestroyedScriptIsSkipped) {
    GameObject& panel = Make("Panel");
    Button& button = ButtonOf(panel);
    GameObject& holder = Make("Holder");
    auto& first = Add<First>(holder);
    button.AddHandler(first, &First::A);
    Frame();
    Destroy(&holder);
    Frame();
    PressNow(panel);
    EXPECT_TRUE(gCalls.empty());
    // A handler whose script is gone is passed over quietly, unlike one that fails while running.
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
