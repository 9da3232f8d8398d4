// The shipped menu's level select, played through the controls from a fresh
// start: open the options panel, tap an entry, and the bot finishes the level
// it starts with nothing carried in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "stage.h"
#include "support/world_fixture.h"
#include "walkthrough/session.h"

namespace gloam::testing {
namespace {

using nlohmann::json;

// Drives the menu through JSON step scripts and checks which scene and saved value result.
// SelectSteps builds the presses, the tests append their own waits and checks, and PlaySteps
// writes the script to a temporary file for the walkthrough player. The parameterised test then
// runs the chosen level's own walkthrough on the same Stage, so the menu script must have reached
// that level first. The reset test stays in the menu and follows the "Level" preference.
struct Entry {
    const char* handler;
    int buildIndex;
    const char* sceneFile;
};

// Opens the options panel and taps the entry bound to `handler`; the press
// fails if its button is hidden, off screen or covered by another.
json SelectSteps(const std::string& handler) {
    // In nlohmann brace lists, a list made only of string-led pairs becomes an object. The extra
    // braces around each step make it an object of its own, so "steps" stays an array that callers
    // can push_back to.
    return {{"steps",
             {{{"press", {{"handler", "MenuButtons.OnButtonPress"}}}},
              {{"expect", {{"shown", "Menu/Options"}}}},
              {{"press", {{"handler", "MENU." + handler}}}}}}};
}

std::optional<std::string> PlaySteps(Stage& stage, const json& steps, const std::string& label) {
    TempDir dir;
    std::string file = dir.path() + "/select.json";
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before PlayOn gets its path.
    std::ofstream(file) << steps.dump();
    return walkthrough::PlayOn(stage, file, label);
}

class LevelSelect : public ::testing::TestWithParam<Entry> {};

TEST_P(LevelSelect, EntryStartsItsLevelFreshAndTheBotFinishesIt) {
    const Entry& e = GetParam();
    Stage stage(StageOptions{});
    ASSERT_TRUE(stage.world().LoadNow(0));
    json steps = SelectSteps(e.handler);
    // Without this wait the level's walkthrough could start while the menu is still the active
    // scene.
    steps["steps"].push_back({{"wait", {{"until", {{"scene", e.buildIndex}}}}}, {"timeout", 3}});
    auto failed = PlaySteps(stage, steps, std::string("menu.json, ") + e.handler);
    ASSERT_FALSE(failed) << *failed;
    failed = walkthrough::PlayOn(stage, walkthrough::WalkthroughPath("", e.sceneFile), e.sceneFile);
    EXPECT_FALSE(failed) << *failed;
    // Finishing a level must lead to the next build index: entry Level1 starts scene 1 and ends in
    // 2.
    EXPECT_EQ(stage.world().activeBuildIndex(), e.buildIndex + 1);
}

// Handler numbers can differ from build indices: Level19 opens scene 21. The handler is also the
// test name, so keep it unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Menu, LevelSelect,
    ::testing::Values(Entry{"Level1", 1, "level1.json"}, Entry{"Level5", 5, "level5.json"},
                      Entry{"Level10", 10, "level10.json"}, Entry{"Level12", 12, "level12.json"},
                      Entry{"Level15", 15, "level15.json"}, Entry{"Level19", 21, "level21.json"},
                      Entry{"Level22", 22, "level22.json"}, Entry{"Level23", 23, "level23.json"},
                      Entry{"Level25", 25, "level25.json"}, Entry{"Level26", 26, "level26.json"},
                      Entry{"Level30", 30, "level30.json"}),
    [](const ::testing::TestParamInfo<Entry>& info) { return std::string(info.param.handler); });

TEST(LevelSelectReset, TheResetEntryAsksThenWritesTheFirstLevelAndBringsBackANewGame) {
    Stage stage(StageOptions{});
    ASSERT_TRUE(stage.world().LoadNow(0));
    // 7 differs from the 1 a reset writes, so the checks can tell a declined reset from a
    // confirmed one.
    stage.world().prefs().SetInt("Level", 7);
    json steps = {{"steps",
                   {{{"press", {{"handler", "MenuButtons.OnButtonPress"}}}},
                    {{"press", {{"button", "Menu/Options/Reset"}}}},
                    {{"expect", {{"shown", "Menu/ResetConfirm/Panel"}}}},
                    {{"expect", {{"pref", "Level"}, {"is", 7}}}},  // nothing yet
                    {{"press", {{"caption", "Keep it"}}}},
                    {{"expect", {{"hidden", "Menu/ResetConfirm/Panel"}}}},
                    {{"expect", {{"pref", "Level"}, {"is", 7}}}},
                    {{"press", {{"button", "Menu/Options/Reset"}}}},
                    {{"press", {{"handler", "MENU.Level0"}}}}}}};
    steps["steps"].push_back({{"expect", {{"pref", "Level"}, {"is", 1}}}});
    steps["steps"].push_back({{"wait", {{"until", {{"hidden", "Menu/Options"}}}}}, {"timeout", 2}});
    steps["steps"].push_back({{"expect", {{"shown", "Menu/Main/Continue/NewCaption"}}}});
    auto failed = PlaySteps(stage, steps, "menu.json, reset");
    EXPECT_FALSE(failed) << *failed;
    EXPECT_EQ(stage.world().activeBuildIndex(), 0);
}

}  // namespace
}  // namespace gloam::testing
