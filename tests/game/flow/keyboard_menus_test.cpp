// The shipped menu and pause panel worked with the keyboard alone: the
// arrows move a marked focus, Enter presses, Escape goes back one level,
// asks before quitting or leaving a level, and pauses time in a level; the
// hint has a letter key of its own.
#include <gtest/gtest.h>

#include "engine/input/input_feed.h"
#include "platform/prefs.h"
#include "support/shipped_game.h"

namespace gloam::testing {
namespace {

class KeyboardMenusTest : public ShippedGameTest {
protected:
    KeyboardMenusTest() : feed(world()) {}
    void Keys(std::initializer_list<Key> keys) {
        for (Key k : keys) {
            feed.KeyDown(k);
            Frame();
            feed.KeyUp(k);
            Frame();
        }
    }
    std::string Focused() {
        GameObject* o = world().pointers().focus().Focused();
        return o ? o->Name() : "";
    }
    InputFeed feed;
};

TEST_F(KeyboardMenusTest, TheMainMenuByKeysAloneAndEscapeAsksBeforeQuitting) {
    ASSERT_TRUE(world().LoadNow(0));
    Frames(2);
    EXPECT_EQ(Focused(), "Continue");
    EXPECT_TRUE(Find("Menu/Main/Continue").FindPtr<UiElement>()->focused);  // the mark
    Keys({Key::Down, Key::Enter});
    ASSERT_TRUE(Shown("Menu/Options"));
    EXPECT_EQ(Focused(), "Volume");  // the top of the panel
    Keys({Key::Left});
    EXPECT_LT(Find("Menu/Options/Volume").FindPtr<Slider>()->Value(), 0);
    Keys({Key::Down, Key::Down});
    EXPECT_EQ(Focused(), "Level21");  // the row below, then straight down
    Keys({Key::Escape});              // back one level, not out of the game
    EXPECT_FALSE(Shown("Menu/Options"));
    EXPECT_TRUE(Shown("Menu/Main"));
    EXPECT_EQ(Focused(), "OptionsButton");  // where it was before
    EXPECT_FALSE(world().quitRequested());

    Keys({Key::Escape});
    ASSERT_TRUE(Shown("Menu/QuitConfirm/Panel"));
    EXPECT_EQ(Focused(), "No");  // staying is where the focus starts
    Keys({Key::Escape});
    EXPECT_FALSE(Shown("Menu/QuitConfirm/Panel"));
    Keys({Key::Escape, Key::Right, Key::Enter});
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(KeyboardMenusTest, ResetProgressAsksFirst) {
    ASSERT_TRUE(world().LoadNow(0));
    Prefs::SetInt("Level", 9);
    Frames(2);
    Click("Menu/Main/OptionsButton");
    Click("Menu/Options/Reset");
    ASSERT_TRUE(Shown("Menu/ResetConfirm/Panel"));
    EXPECT_EQ(Prefs::GetInt("Level", 1), 9);
    Keys({Key::Enter});  // on "Keep it"
    EXPECT_EQ(Prefs::GetInt("Level", 1), 9);
    Click("Menu/Options/Reset");
    Click("Menu/ResetConfirm/Panel/Yes");
    EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
}

TEST_F(KeyboardMenusTest, EscapePausesALevelWhoseHeldKeysThenWalkNothing) {
    ASSERT_TRUE(world().LoadNow(1));
    Frames(2);
    GameObject& player = Find("Player");
    Keys({Key::Escape});
    ASSERT_TRUE(Shown("HUD/PausePanel"));
    EXPECT_EQ(world().timeScale(), 0);
    Vec3 at = player.Position();
    feed.KeyDown(Key::W);
    Frames(30);
    EXPECT_EQ(player.Position(), at);
    feed.KeyUp(Key::W);
    // The pause panel by keys: Settings, back with Escape, then the way to the menu.
    Keys({Key::Down, Key::Down, Key::Enter});
    ASSERT_TRUE(Shown("HUD/SettingsPanel"));
    Keys({Key::Escape});
    ASSERT_TRUE(Shown("HUD/PausePanel"));
    Keys({Key::Down, Key::Enter});  // from Settings, where the focus was, to Main menu
    ASSERT_TRUE(Shown("HUD/MenuConfirm/Panel"));
    Keys({Key::Escape});
    EXPECT_FALSE(Shown("HUD/MenuConfirm/Panel"));
    EXPECT_TRUE(Shown("HUD/PausePanel"));
    Keys({Key::Escape});  // resumes
    EXPECT_FALSE(Shown("HUD/PausePanel"));
    EXPECT_EQ(world().timeScale(), 1);
    Keys({Key::Escape, Key::Up, Key::Enter, Key::Right, Key::Enter});
    Frame();
    EXPECT_EQ(world().activeBuildIndex(), 0);
    EXPECT_EQ(world().timeScale(), 1);
}

TEST_F(KeyboardMenusTest, TheHintsLetterAsksItsQuestionWhileNoPanelIsShown) {
    ASSERT_TRUE(world().LoadNow(6));
    Frames(2);
    EXPECT_EQ(Find("HUD/HintButton/Label").FindPtr<TextLabel>()->Text(), "? H");
    Keys({Key::Escape, Key::H});  // paused: the letter does nothing
    EXPECT_FALSE(Shown("HUD/HintQuestion"));
    Keys({Key::Escape, Key::H});
    ASSERT_TRUE(Shown("HUD/HintQuestion"));
    Keys({Key::Escape});  // not now
    EXPECT_FALSE(Shown("HUD/HintQuestion"));
    EXPECT_EQ(world().timeScale(), 1);
}

}  // namespace
}  // namespace gloam::testing
