// The player's settings in the pause panel and the menu's options: each
// control keeps its own preferences key, the defaults leave the game as its
// levels make it, and what the player set is there after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/input/input_state.h"
#include "engine/services/player_settings.h"
#include "engine/ui/ui_layout.h"
#include "platform/level.h"
#include "platform/render.h"
#include "support/shipped_game.h"

namespace gloam::testing {
namespace {

// Plays the shipped levels through clicks and keys on their settings panels, then checks both what
// is stored and what the game does with it. SlideTo clicks a slider's track, Turned measures how
// far one mouse movement turns the player, and PrefsText reads the preferences file as text. Tests
// load a level and let it run two frames before they touch it. The restart test loads the level a
// second time to show that the values outlive the first run.
class PlayerSettingsTest : public ShippedGameTest {
protected:
    // Clicks a slider's track at `t` (0 left end, 1 right end).
    void SlideTo(const std::string& path, float t) {
        // The rectangle is taken from the laid-out screen, so a click at t = 0.25 lands a quarter
        // along the track wherever the panel puts it. Pointer -1 is the mouse.
        UiRect r = ScreenRect(*Find(path).FindPtr<UiElement>());
        Vec2 at{r.min.x + r.Size().x * t, r.Centre().y};
        world().pointers().Down(-1, at);
        world().pointers().Up(-1, at);
        Frame();
    }
    float Turned(Vec2 mouse) {
        GameObject& player = Find("Player");
        Vec3 before = player.Rotation() * Vec3{0, 0, 1};
        world().input().AddMouseLook(mouse);
        Frame();
        Vec3 after = player.Rotation() * Vec3{0, 0, 1};
        // The angle between the two forward directions in degrees, with no sign for left or right.
        // Rounding can push the dot product of equal directions just past 1, where acos gives NaN,
        // hence the clamp.
        return std::acos(std::clamp(Dot(before, after), -1.0f, 1.0f)) * 57.29578f;
    }
    std::string PrefsText() {
        // Changes still in memory must reach the file before it is read.
        world().prefs().Flush();
        std::ifstream f(world().prefs().Path());
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(PlayerSettingsTest, DefaultsLeaveTheGameAsItsLevelsMakeIt) {
    ASSERT_TRUE(world().LoadNow(1));
    Frames(2);
    EXPECT_NEAR(Turned({100, 0}), 15.0f, 0.1f);  // the mouse's own base speed
    EXPECT_EQ(TouchLookScale(), (Vec2{kTouchLookPerPoint, kTouchLookPerPoint}));  // a point a pixel
    EXPECT_FLOAT_EQ(Find("Player/Camera").FindPtr<Camera>()->fieldOfView, 65.0f);
    EXPECT_EQ(PrefsText().find("Setting"), std::string::npos) << "nothing stored until changed";
}

TEST_F(PlayerSettingsTest, ThePausePanelsSettingsAreStoredUnderTheirOwnKeysAndSurviveARestart) {
    ASSERT_TRUE(world().LoadNow(1));
    Frames(2);
    Click("HUD/PauseButton");
    Click("HUD/PausePanel/Settings");
    ASSERT_TRUE(Shown("HUD/SettingsPanel"));
    EXPECT_FALSE(Shown("HUD/PausePanel"));
    SlideTo("HUD/SettingsPanel/LookMouse", 1.0f);  // the fastest mouse
    SlideTo("HUD/SettingsPanel/FieldOfView", 0.5f);
    SlideTo("HUD/SettingsPanel/EffectsVolume", 0.25f);
    Click("HUD/SettingsPanel/Captions");
    Click("HUD/SettingsPanel/InvertLook");
    EXPECT_EQ(Find("HUD/SettingsPanel/Captions/Label").FindPtr<TextLabel>()->Text(),
              "Captions: On");
    TapKey(Key::Escape);  // back to the pause panel, as its Back button does
    Frame();
    EXPECT_FALSE(Shown("HUD/SettingsPanel"));
    EXPECT_TRUE(Shown("HUD/PausePanel"));
    std::string stored = PrefsText();
    // These controls must not write the game's other keys; Side and UpDown, for example, place the
    // movement stick. The quotes keep a longer key that contains the same word from matching.
    for (const char* key : {"Level", "Hand", "Side", "UpDown", "MusicVolume", "Secret"})
        EXPECT_EQ(stored.find(std::string("\"") + key + "\""), std::string::npos) << key;

    Restart();
    // Read before a level is loaded, so these values come from the preferences and not from a
    // panel: the right end of the mouse slider stored 3, and the middle of the field of view
    // slider 75.
    EXPECT_FLOAT_EQ(SettingValue(world().prefs(), SettingKeys::kLookMouse), 3.0f);
    EXPECT_FLOAT_EQ(SettingValue(world().prefs(), SettingKeys::kFieldOfView), 75.0f);
    EXPECT_FLOAT_EQ(SettingValue(world().prefs(), SettingKeys::kEffectsVolume), 0.25f);
    EXPECT_TRUE(SettingOn(world().prefs(), SettingKeys::kCaptions));
    ASSERT_TRUE(world().LoadNow(1));
    Frames(2);
    EXPECT_NEAR(Turned({100, 0}), 45.0f, 0.2f);  // three times the base speed
    EXPECT_FLOAT_EQ(Find("Player/Camera").FindPtr<Camera>()->fieldOfView, 75.0f);
    EXPECT_EQ(TouchLookScale(), (Vec2{kTouchLookPerPoint, -kTouchLookPerPoint}));  // inverted
    Click("HUD/PauseButton");
    Click("HUD/PausePanel/Settings");
    EXPECT_FLOAT_EQ(Find("HUD/SettingsPanel/LookMouse").FindPtr<Slider>()->Value(), 3.0f);
    EXPECT_EQ(Find("HUD/SettingsPanel/Captions/Label").FindPtr<TextLabel>()->Text(),
              "Captions: On");
}

TEST_F(PlayerSettingsTest, ThePictureQualityStepsFromAutoThroughItsLevels) {
    ASSERT_TRUE(world().LoadNow(1));
    Frames(2);
    Click("HUD/PauseButton");
    Click("HUD/PausePanel/Settings");
    auto label = [&] {
        return Find("HUD/SettingsPanel/Quality/Label").FindPtr<TextLabel>()->Text();
    };
    EXPECT_EQ(label(), "Picture quality: Auto")
        << "nothing chosen before the first level is measured";
    // Four clicks show the wrap: after High comes Low again, not Auto. The last click therefore
    // leaves the value of Low, 0, in the store.
    for (const char* next : {"Low", "Medium", "High", "Low"}) {
        Click("HUD/SettingsPanel/Quality");
        EXPECT_EQ(label(), std::string("Picture quality: ") + next);
    }
    EXPECT_FLOAT_EQ(SettingValue(world().prefs(), SettingKeys::kQuality), 0.0f);
}

TEST_F(PlayerSettingsTest, TheMenusOptionsReachTheSameSettings) {
    ASSERT_TRUE(world().LoadNow(0));
    Frames(2);
    Click("Menu/Main/OptionsButton");
    Click("Menu/Options/Settings");
    ASSERT_TRUE(Shown("Menu/SettingsPanel"));
    SlideTo("Menu/SettingsPanel/Brightness", 1.0f);
    // Back must return to the options page that opened the panel, not to the main page.
    Click("Menu/SettingsPanel/Back");
    EXPECT_TRUE(Shown("Menu/Options"));
    EXPECT_FLOAT_EQ(SettingValue(world().prefs(), SettingKeys::kBrightness), 1.8f);
}

}  // namespace
}  // namespace gloam::testing
