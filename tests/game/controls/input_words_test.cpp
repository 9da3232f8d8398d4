// One game per input in the shipped scenes: the prompt names the key or
// button of the input in use, the on-screen stick and Jump show on touch or
// when the player turns them on, and the menu's hand wears the chosen skin.
#include <gtest/gtest.h>

#include "engine/input/input_feed.h"
#include "engine/services/player_settings.h"
#include "engine/ui/ui_layout.h"
#include "platform/prefs.h"
#include "support/shipped_game.h"

namespace gloam::testing {
namespace {

class InputWordsTest : public ShippedGameTest {
protected:
    InputWordsTest() : feed(world()) {}
    bool Drawn(const std::string& name) {
        for (const UiEntry& e : UiDrawOrder(world()))
            if (e.object->Name() == name) return true;
        return false;
    }
    InputFeed feed;
};

TEST_F(InputWordsTest, ThePromptAndTheStickFollowTheInputInUse) {
    ASSERT_TRUE(world().LoadNow(1));
    Frames(2);
    GameObject& prompt = Find("HUD/KeyPrompt");
    prompt.SetActive(true);
    const TextLabel& hint = *Find("HUD/KeyPrompt/Hint").FindPtr<TextLabel>();
    struct Case {
        const char* input;
        std::function<void()> use;
        const char* words;
        bool stick;
    } cases[] = {
        {"keys", [&] { feed.KeyDown(Key::Q), feed.KeyUp(Key::Q); }, "click, or press F", false},
        {"touch",
         [&] {
             feed.PointerDown(0, {5, 700}), feed.PointerUp(0, {5, 700});
         },
         "tap", true},
        {"gamepad", [&] { feed.PadButtonChanged(PadButton::Up, true); }, "press A", false},
        {"mouse",
         [&] {
             feed.MouseLook({3, 0});
         },
         "click, or press F", false},
    };
    for (const Case& c : cases) {
        c.use();
        Frame();
        EXPECT_EQ(hint.Text(), c.words) << c.input;
        EXPECT_EQ(Drawn("StickBase"), c.stick) << c.input;
        EXPECT_EQ(Drawn("JumpButton"), c.stick) << c.input;
    }
    // Turned on in the settings, the stick stays for the mouse.
    world().prefs().SetFloat(SettingKeys::kTouchControls.key, 1);
    Frame();
    EXPECT_TRUE(Drawn("StickBase"));
}

TEST_F(InputWordsTest, TheMenusHandWearsTheChosenSkin) {
    Prefs::SetInt("Hand", 3);
    ASSERT_TRUE(world().LoadNow(0));
    Frame();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Shown("MenuHand/Hand" + std::to_string(i)), i == 4) << i;
}

}  // namespace
}  // namespace gloam::testing
