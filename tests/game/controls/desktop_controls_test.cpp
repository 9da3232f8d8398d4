// The shipped level's on-screen controls worked with a mouse and keys: the
// volume slider, the back key in the controls panel, the stick's ring and
// knob after the placement panel, and the captured mouse looking around.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_feed.h"
#include "engine/ui/ui_layout.h"
#include "platform/audio.h"
#include "platform/level.h"
#include "platform/prefs.h"
#include "support/shipped_game.h"

namespace gloam::testing {
namespace {

class DesktopControlsTest : public ShippedGameTest {
protected:
    void StartLevel() {
        ASSERT_TRUE(world().LoadNow(1));
        Frames(2);
    }
};

TEST_F(DesktopControlsTest, TheVolumeSliderFollowsTheMouseIntoTheMixerAndThePreferences) {
    StartLevel();
    Click("HUD/PauseButton");
    Click("HUD/PausePanel/Controls");
    ASSERT_TRUE(Shown("HUD/ControlsPanel"));
    UiRect track = ScreenRect(*Find("HUD/ControlsPanel/Volume").FindPtr<UiElement>());
    Vec2 quarter{track.min.x + track.Size().x * 0.25f, track.Centre().y};
    world().pointers().Down(-1, track.Centre());
    world().pointers().Move(-1, quarter);
    world().pointers().Up(-1, quarter);
    Frame();
    float v = Find("HUD/ControlsPanel/Volume").FindPtr<Slider>()->Value();
    EXPECT_NEAR(v, -30.0f, 0.01f);  // a quarter of the way along -40 to 0
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume", 1), v);
    float mixed = 1;
    ASSERT_TRUE(world().assets().GetMixer("Master").GetFloat("VolumeDefault", mixed));
    EXPECT_FLOAT_EQ(mixed, v);
}

TEST_F(DesktopControlsTest, BackAndEscapeInTheControlsPanelGoBackToThePausePanelAlone) {
    for (Key key : {Key::Back, Key::Escape}) {
        StartLevel();
        Click("HUD/PauseButton");
        Click("HUD/PausePanel/Controls");
        ASSERT_TRUE(Shown("HUD/ControlsPanel"));
        TapKey(key);
        Frame();
        EXPECT_FALSE(Shown("HUD/ControlsPanel"));
        EXPECT_TRUE(Shown("HUD/PausePanel"));
        EXPECT_EQ(ActiveScene().buildIndex, 1);
        Click("HUD/PausePanel/Controls");
        Click("HUD/ControlsPanel/Back");  // and the mouse has a way out too
        EXPECT_FALSE(Shown("HUD/ControlsPanel"));
        EXPECT_TRUE(Shown("HUD/PausePanel"));
        TapKey(key);
        Frame();
        if (key == Key::Back) {
            EXPECT_EQ(ActiveScene().buildIndex, 0);  // the phone's way: to the menu
        } else {
            EXPECT_EQ(ActiveScene().buildIndex, 1);  // a keyboard's: back to the game
            EXPECT_FALSE(Shown("HUD/PausePanel"));
            EXPECT_EQ(world().timeScale(), 1);
        }
    }
}

TEST_F(DesktopControlsTest, TheStickRingAndKnobStayTogetherAfterPlacementAndWhileEIsHeld) {
    Prefs::SetFloat("Side", 500);
    Prefs::SetFloat("UpDown", 400);
    StartLevel();
    EXPECT_EQ(Find("HUD/StickBase").Position(), (Vec3{500, 400, 0}));
    EXPECT_EQ(Find("HUD/StickBase/Knob").Position(), (Vec3{500, 400, 0}));
    KeyDown(Key::E);
    Frames(2);
    EXPECT_EQ(Find("HUD/StickBase").Position(), (Vec3{408, 330, 0}));
    EXPECT_EQ(Find("HUD/StickBase/Knob").Position(), (Vec3{408, 330, 0}));
    KeyUp(Key::E);
    Frame();
    EXPECT_EQ(Prefs::GetFloat("Side", 408), 500);  // the stored place is kept
}

TEST_F(DesktopControlsTest, TheCapturedMouseTurnsTheViewWithNoButtonHeld) {
    StartLevel();
    GameObject& player = Find("Player");
    Vec3 before = player.Rotation() * Vec3{0, 0, 1};
    world().input().AddMouseLook({100, 0});
    Frame();
    Vec3 after = player.Rotation() * Vec3{0, 0, 1};
    float turned = std::acos(std::clamp(Dot(before, after), -1.0f, 1.0f)) * 57.29578f;
    // 100 pixels at 0.075 touch pixels each, 2 degrees per touch pixel.
    EXPECT_NEAR(turned, 15.0f, 0.1f);
}

}  // namespace
}  // namespace gloam::testing

namespace gloam::testing {
namespace {

TEST_F(DesktopControlsTest, TheDevelopersOverlayHidesAndShieldsTheMenuBehindIt) {
    ASSERT_TRUE(world().LoadNow(0));
    Frames(2);
    Click("Menu/Main/DevelopersButton");
    ASSERT_TRUE(Shown("Devs/DevsPanel"));
    const UiElement& cover = *Find("Devs/DevsPanel").FindPtr<UiElement>();
    EXPECT_GE(cover.size.x, 1280);  // drawn over the whole screen, menu labels included
    EXPECT_GE(Find("Devs/DevsPanel").FindPtr<Image>()->alpha, 0.8f);
    EXPECT_EQ(TopModalPanel(world()), &Find("Devs/DevsPanel"));
    Click("Menu/Main/Continue");  // behind the overlay: nothing happens
    Frame();
    EXPECT_EQ(ActiveScene().buildIndex, 0);
    EXPECT_TRUE(Shown("Devs/DevsPanel"));
}

}  // namespace
}  // namespace gloam::testing

namespace gloam::testing {
namespace {

TEST_F(DesktopControlsTest,
       ThePlayersCameraTakesScreenshotsAndTheDevelopmentMarkStaysOutOfTheGame) {
    StartLevel();
    bool carries = false;
    for (auto& c : Find("Player/Camera").Components())
        if (Script* s = c->AsScript(); s && std::string(s->ClassName()) == "ScreenShot")
            carries = true;
    EXPECT_TRUE(carries) << "K and V need a camera with ScreenShot";
    for (const UiEntry& e : UiDrawOrder(world()))
        EXPECT_NE(e.object->Name(), "EditorMark") << "shown only in the development mode";
}

// The HUD's jump button is a touch control: not drawn or hit on a desktop
// until a finger arrives; a finger held on it jumps.
TEST_F(DesktopControlsTest, TheJumpButtonWaitsForAFingerAndAFingerOnItJumps) {
    StartLevel();
    GameObject& jump = Find("HUD/JumpButton");
    const UiElement& element = *jump.FindPtr<UiElement>();
    auto drawn = [&] {
        for (const UiEntry& e : UiDrawOrder(world()))
            if (e.object == &jump) return true;
        return false;
    };
    Vec2 at = ScreenRect(element).Centre();
    EXPECT_FALSE(drawn());
    EXPECT_NE(world().pointers().HitTest(at), &element);

    InputFeed feed(world());
    float ground = Find("Player").Position().y;
    feed.PointerDown(0, at);  // the first touch shows the touch controls, and lands on it
    Frame();
    EXPECT_TRUE(drawn());
    EXPECT_EQ(world().pointers().HitTest(at), &element);
    float top = ground;
    for (int i = 0; i < 30; ++i) {
        Frame();
        top = std::max(top, Find("Player").Position().y);
    }
    feed.PointerUp(0, at);
    Frame();
    EXPECT_GT(top, ground + 0.5f) << "the player did not jump";
    EXPECT_FALSE(world().input().virtuals().ButtonHeld("Jump", world().input()));
}

TEST_F(DesktopControlsTest, TheDevelopmentModeShowsItsMarkInTheMenuAndInALevel) {
    Restart(true);
    for (int scene : {0, 1}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(world().LoadNow(scene));
        Frames(2);
        const GameObject* shown = nullptr;
        for (const UiEntry& e : UiDrawOrder(world()))
            if (e.object->Name() == "EditorMark") shown = e.object;
        ASSERT_NE(shown, nullptr) << "no mark drawn";
        if (scene == 1) {
            EXPECT_EQ(shown, &Find("HUD/EditorMark"));
        }
        EXPECT_NE(shown->FindPtr<TextLabel>()->Text().find("DEV"), std::string::npos);
    }
}

}  // namespace
}  // namespace gloam::testing

namespace gloam::testing {
namespace {

// The top banner advertisement is drawn over everything: a panel that reaches
// under it loses its title there.
TEST_F(DesktopControlsTest, PanelsOfTheMenuAndThePausePanelStayClearOfTheTopBanner) {
    struct Case {
        int scene;
        std::vector<const char*> clicks;
        const char* panel;
    } cases[] = {
        {0, {"Menu/Main/OptionsButton"}, "Menu/Options"},
        {0, {"Menu/Main/OptionsButton", "Menu/Options/Settings"}, "Menu/SettingsPanel"},
        {1, {"HUD/PauseButton"}, "HUD/PausePanel"},
        {1, {"HUD/PauseButton", "HUD/PausePanel/Controls"}, "HUD/ControlsPanel"},
        {1, {"HUD/PauseButton", "HUD/PausePanel/Settings"}, "HUD/SettingsPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ASSERT_TRUE(world().LoadNow(c.scene));
        GameObject* banner = nullptr;
        for (int i = 0; i < 300 && !banner; ++i) {  // the banner waits for its advertisement
            Frame();
            banner = world().FindObject("AdBanner");
        }
        for (const char* path : c.clicks) Click(path);
        ASSERT_TRUE(Shown(c.panel));
        ASSERT_NE(banner, nullptr) << "no banner advertisement shown";
        UiRect strip = ScreenRect(*banner->FindPath("Strip").TryGet()->FindPtr<UiElement>());
        UiRect panel = ScreenRect(*Find(c.panel).FindPtr<UiElement>());
        EXPECT_LE(panel.max.y, strip.min.y + 0.5f) << "the panel's top is under the banner";
    }
}

TEST_F(DesktopControlsTest, ALevelDrawsASmallReticleAtTheScreensCentreThatTakesNoPointer) {
    StartLevel();
    const GameObject* reticle = nullptr;
    for (const UiEntry& e : UiDrawOrder(world()))
        if (e.object->Name() == "Reticle") reticle = e.object;
    ASSERT_NE(reticle, nullptr) << "no reticle drawn in the level";
    UiRect r = ScreenRect(*reticle->FindPtr<UiElement>());
    EXPECT_NEAR(r.Centre().x, 640.0f, 1.0f);
    EXPECT_NEAR(r.Centre().y, 360.0f, 1.0f);
    EXPECT_LE(r.Size().x, 12.0f);
    EXPECT_FALSE(reticle->FindPtr<UiElement>()->receivesPointer);
}

}  // namespace
}  // namespace gloam::testing
