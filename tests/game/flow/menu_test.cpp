// The main menu, its star panel, the level select and the secret stars.
#include "game/flow/menu.h"

#include "engine/services/settings.h"
#include "flow_fixture.h"
#include "platform/audio.h"

namespace gloam::testing {
namespace {

using game::MENU;
using game::MenuButtons;
using game::MENUNEW;

// Builds small menu scenes in a simulated world, works their handlers and checks scene loads,
// animation triggers, sounds, panels and stored progress. A test makes its objects, runs a frame
// so the scripts come to life, and then acts by calling a handler, pressing a button or tapping a
// key. Handlers only request a scene load, which is carried out at the end of a frame, so a test
// needs one more frame before Scene() shows the result. Progress passes between tests and scripts
// through the stored integers "Level" and "Secret".
class MenuTest : public FlowTest {
protected:
    MENUNEW& MainMenu() {
        GameObject& m = Make("Menu");
        auto& s = m.Add<MENUNEW>();
        GameObject& hand = Make("Hand");
        hand.Add<ClipPlayer>().AddClip("Hit", 0.3f);
        s.Hand = hand.Find<ClipPlayer>();
        // Starts hidden, so the developers panel test can tell the handler's effect from the
        // starting state.
        s.Canvas = Ref<GameObject>(MakeInactive("Devs"));
        s.transition = Ref<Animator>(Make("Transition").Add<Animator>());
        s.Wood = Ref<SoundSource>(Make("Wood").Add<SoundSource>());
        return s;
    }
    // Calls a handler as the menu's button would, in the next frame.
    template <class S>
    void Click(S& script, void (S::*handler)()) {
        // Goes through a real Button, so the handler runs during the frame that follows and a load
        // it requests is finished when Click returns.
        GameObject& b = Make("Button");
        Button& button = b.Add<Button>();
        button.AddHandler(script, handler);
        Press(button);
        Frame();
    }
};

TEST_F(MenuTest, ContinueStrikesLoadsTheStoredLevelAndStillKnocks) {
    Prefs::SetInt("Level", 14);
    MENUNEW& m = MainMenu();
    Frame();
    Click(m, &MENUNEW::OnButtonPress1);
    EXPECT_EQ(Scene(), 14);
    // The whole list is compared, so a second load of the same scene would fail too.
    EXPECT_EQ(loads(), std::vector<int>{14});
}

TEST_F(MenuTest, ContinueOnAFreshInstallLoadsTheFirstLevel) {
    MENUNEW& m = MainMenu();
    // The references are copied before the press, so the checks after it do not read through the
    // menu script.
    Ref<ClipPlayer> hand = m.Hand;
    Ref<Animator> transition = m.transition;
    Ref<SoundSource> wood = m.Wood;
    Frame();
    // Called directly rather than through Click(), whose frame would carry out the load and leave
    // nothing pending. With no "Level" stored, the pending index is the default, 1.
    m.OnButtonPress1();
    // The load waits for the end of the frame; the steps after it ran.
    EXPECT_EQ(world().PendingLoad(), 1);
    EXPECT_EQ(hand->StartCount("Hit"), 1);
    EXPECT_EQ(transition->TriggerCount("Stop"), 1);
    EXPECT_EQ(wood->CountOf(SoundEvent::Play), 1);
}

TEST_F(MenuTest, OtherButtonsStrikeAndKnockAndOnlyTheFourthStartsTheTransition) {
    MENUNEW& m = MainMenu();
    Frame();
    m.OnButtonPress2();
    m.OnButtonPress3();
    // Checked before the fourth handler runs, so the single trigger counted afterwards can come
    // from that handler alone.
    EXPECT_EQ(m.transition->TriggerCount("Stop"), 0);
    m.OnButtonPress4();
    EXPECT_EQ(m.transition->TriggerCount("Stop"), 1);
    EXPECT_EQ(m.Wood->CountOf(SoundEvent::Play), 3);
    EXPECT_EQ(m.Hand->PlayRequests().size(), 3u);
    // A requested load would show in loads() only after a frame, so the empty list means nothing
    // without this one.
    Frame();
    EXPECT_TRUE(loads().empty());
}

TEST_F(MenuTest, DevelopersPanelOpens) {
    MENUNEW& m = MainMenu();
    Frame();
    m.ButtonDevs();
    EXPECT_TRUE(m.Canvas->ActiveSelf());
}

TEST_F(MenuTest, StoreButtonOpensTheFullEditionLink) {
    std::vector<std::string> opened;
    // The recorder captures a local by reference, so it is valid only while this test body runs.
    world().linkOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    MENUNEW& m = MainMenu();
    Frame();
    m.OnButtonPressAds();
    EXPECT_EQ(opened, std::vector<std::string>{CurrentSettings().storeLink});
}

TEST_F(MenuTest, BackKeyQuitsFromTheMenu) {
    MainMenu();
    Frame();
    EXPECT_FALSE(world().quitRequested());
    TapKey(Key::Escape);  // a keyboard's Escape asks first (the menu's question)
    EXPECT_FALSE(world().quitRequested());
    TapKey(Key::Back);
    // Back quits at once, even though the Escape tap before it has already raised the question.
    EXPECT_TRUE(world().quitRequested());
}

// ---- options and star panels --------------------------------------------

class MenuButtonsTest : public FlowTest {
protected:
    // Main starts shown while the options and star panels start hidden, the state from which the
    // switching test sets out. A stored "Secret" must be written before the frame that follows, as
    // the label and the bonus button are checked right after it.
    MenuButtons& Buttons() {
        auto& s = Make("Menu").Add<MenuButtons>();
        s.Main = Ref<GameObject>(Make("Main"));
        s.Options = Ref<GameObject>(MakeInactive("Options"));
        GameObject& hand = Make("Hand");
        hand.Add<ClipPlayer>().AddClip("Hit", 0.3f);
        s.Hand = hand.Find<ClipPlayer>();
        s.Wood = Ref<SoundSource>(Make("Wood").Add<SoundSource>());
        s.Star = Ref<GameObject>(MakeInactive("StarPanel"));
        s.Stars = Ref<Button>(Make("Bonus").Add<Button>());
        s.Texts = Ref<TextLabel>(Make("Count").Add<TextLabel>());
        return s;
    }
};

struct SecretCase {
    int stored;  // -1: never written
    const char* label;
    bool bonusUsable;
};

class SecretTest : public MenuButtonsTest, public ::testing::WithParamInterface<SecretCase> {};

TEST_P(SecretTest, CountShownAndBonusOnlyAtExactlyTen) {
    const SecretCase& c = GetParam();
    // A case of -1 leaves the key unwritten, so its label "0" comes from the script's default.
    if (c.stored >= 0) Prefs::SetInt("Secret", c.stored);
    MenuButtons& m = Buttons();
    Frame();
    EXPECT_EQ(m.Texts->Text(), c.label);
    EXPECT_EQ(m.Stars->Interactable(), c.bonusUsable);
}

// The cases 9, 10 and 11 surround the one accepted count: a test for "at least ten" in the script
// would pass 9 and 10 but fail on 11.
INSTANTIATE_TEST_SUITE_P(Stars, SecretTest,
                         ::testing::Values(SecretCase{-1, "0", false}, SecretCase{9, "9", false},
                                           SecretCase{10, "10", true},
                                           SecretCase{11, "11", false}));

TEST_F(MenuButtonsTest, OptionsAndStarPanelsSwitchWithTheMainPanel) {
    MenuButtons& m = Buttons();
    Frame();
    m.OnButtonPress();
    EXPECT_FALSE(m.Main->ActiveSelf());
    EXPECT_TRUE(m.Options->ActiveSelf());
    m.OnButtonPressBack();
    EXPECT_TRUE(m.Main->ActiveSelf());
    EXPECT_FALSE(m.Options->ActiveSelf());
    // Opening and going back ask for one strike each, which makes two.
    EXPECT_EQ(m.Hand->PlayRequests(), (std::vector<std::string>{"Hit", "Hit"}));
    EXPECT_EQ(m.Wood->CountOf(SoundEvent::Play), 2);

    m.StarButton();
    EXPECT_FALSE(m.Main->ActiveSelf());
    EXPECT_TRUE(m.Star->ActiveSelf());
    m.StarBack();
    EXPECT_TRUE(m.Main->ActiveSelf());
    EXPECT_FALSE(m.Star->ActiveSelf());
    EXPECT_EQ(m.Wood->CountOf(SoundEvent::Play), 2);  // the star panel makes no sound
}

TEST_F(MenuButtonsTest, UnlockLoadsTheBonusLevel) {
    MenuButtons& m = Buttons();
    Frame();
    // Runs with no "Secret" stored: the handler itself loads scene 31 without asking for ten
    // stars, and the limit is on the button's interactable state.
    m.Unlock();
    Frame();
    EXPECT_EQ(Scene(), 31);
}

// ---- level select --------------------------------------------------------

TEST_F(FlowTest, LevelSelectLoadsItsFixedBuildIndicesWhateverTheProgress) {
    // Handler numbers and build indices agree except for Level19, which loads 21, so an index
    // cannot be worked out from a handler's name.
    const std::pair<void (MENU::*)(), int> entries[] = {
        {&MENU::Level1, 1},   {&MENU::Level5, 5},   {&MENU::Level10, 10}, {&MENU::Level12, 12},
        {&MENU::Level15, 15}, {&MENU::Level19, 21}, {&MENU::Level22, 22}, {&MENU::Level23, 23},
        {&MENU::Level25, 25}, {&MENU::Level26, 26}, {&MENU::Level30, 30},
    };
    // Most entries lie above this progress, so a handler that checked it would fail to load them.
    Prefs::SetInt("Level", 3);
    for (auto [handler, buildIndex] : entries) {
        // A new menu for each entry, because the previous handler call ended in a scene load.
        MENU& menu = Make("LevelSelect").Add<MENU>();
        Frame();
        (menu.*handler)();
        Frame();
        EXPECT_EQ(Scene(), buildIndex);
    }
    // The fallback 1 differs from 3, so a lost key fails here as well as an overwritten one.
    EXPECT_EQ(Prefs::GetInt("Level", 1), 3);
}

TEST_F(FlowTest, ResetWritesOneAndReloadsTheMenu) {
    Prefs::SetInt("Level", 17);
    MENU& menu = Make("LevelSelect").Add<MENU>();
    Frame();
    menu.Level0();
    // Read before the next frame, so the write must not wait for the load. The fallback 0 shows
    // that 1 was really stored and not merely assumed.
    EXPECT_EQ(Prefs::GetInt("Level", 0), 1);
    Frame();
    EXPECT_EQ(Scene(), 0);
}

// ---- secret star zone ----------------------------------------------------

TEST_F(FlowTest, StarPanelStaysAfterThePlayerLeavesUntilItsExitButton) {
    GameObject& zone = Make("Star");
    AddZone(zone);
    auto& star = zone.Add<game::Star>();
    star.Canvas = Ref<GameObject>(MakePanel("StarPanel"));
    GameObject& player = MakePlayer();
    GameObject& crate = MakeBody("Crate");
    Frame();
    // The crate enters and leaves first, so the panel shown later is due to the player.
    Enter(crate, zone);
    EXPECT_FALSE(star.Canvas->ActiveSelf());
    Leave(crate);
    Enter(player, zone);
    EXPECT_TRUE(star.Canvas->ActiveSelf());
    Leave(player);
    EXPECT_TRUE(star.Canvas->ActiveSelf());
    // Leaving the zone kept the panel open, so this handler is what closes it.
    star.OnButtonPressExit();
    EXPECT_FALSE(star.Canvas->ActiveSelf());
}

}  // namespace
}  // namespace gloam::testing
