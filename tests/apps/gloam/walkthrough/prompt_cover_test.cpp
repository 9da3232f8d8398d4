// The bot's look at a prompt: its panel must not hide the thing it offers to
// take, at the standing point where the player first comes to it.
#include "walkthrough/prompt_cover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "stage.h"
#include "support/world_fixture.h"
#include "walkthrough/session.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

// A key on its stand 1.8 m ahead of the start, its top at `keyHeight`, and a
// walkthrough that turns to the key and takes it.
std::optional<std::string> TakeTheKey(float keyHeight, const std::string& untidy = "") {
    TempDir dir;
    fs::copy(GLOAM_DATA_DIR, dir.path(), fs::copy_options::recursive);
    std::ofstream(dir.path() + "/scenes/untidy.txt") << untidy;
    std::ofstream(dir.path() + "/scenes/level1.json") << R"({"name": "Key", "objects": [
      {"prefab": "player", "name": "Player", "position": [0, 0.95, 0], "rotation": [0, 180, 0]},
      {"prefab": "hud", "name": "HUD", "children": [{"prefab": "prompt", "name": "KeyPrompt",
        "components": {"button": {"onPress": ["/KeyPickup:TakeKey.OnButtonPress"]}},
        "overrides": {"Caption": {"components": {"text": {"text": "Take the key"}}}}}]},
      {"prefab": "look_field", "name": "Look"},
      {"prefab": "wall", "name": "Floor", "position": [0, -0.1, 0], "scale": [8, 0.2, 8]},
      {"prefab": "key", "name": "KeyPickup", "position": [0, )" +
                                                             std::to_string(keyHeight) +
                                                             R"(, -1.8],
       "components": {"zone": {"halfExtents": [1, 1.2, 2.2]}},
       "scripts": {"TakeKey": {"canvas": "/HUD/KeyPrompt", "Hand": "/Player/Camera/Hands/HandKey",
                               "KeyBook": "/HUD/Message"}}}]})";
    std::ofstream(dir.path() + "/walkthroughs/level1.json") << R"({"steps": [
      {"face": "KeyPickup/Key"},
      {"press": {"handler": "TakeKey.OnButtonPress"}, "note": "take the key"},
      {"expect": {"shown": "Player/Camera/Hands/HandKey"}}]})";
    StageOptions o;
    o.content = dir.path();
    Stage stage(o);
    if (!stage.world().LoadNow(1)) return "the fixture did not load";
    return walkthrough::PlayOn(stage, dir.path() + "/walkthroughs/level1.json", "level1.json");
}

TEST(PromptCover, APanelOverTheKeyFailsThePressNamingItAndWhereItShows) {
    // Seen from 1.8 m at eye height 1.65, a key at 0.9 shows in the panel's band.
    auto failed = TakeTheKey(0.9f);
    ASSERT_TRUE(failed);
    EXPECT_THAT(*failed, ::testing::HasSubstr("step 2 (press handler TakeKey.OnButtonPress: take "
                                              "the key): Key is hidden by the prompt's panel"));
    EXPECT_THAT(*failed,
                ::testing::HasSubstr("move the panel or the standing point at (0.0, 0.0)"));
}

TEST(PromptCover, AKeyAboveThePanelIsTaken) {
    EXPECT_EQ(TakeTheKey(1.4f), std::nullopt);
}

TEST(PromptCover, ALevelBeingDressedAgainIsToldAndPlaysOn) {
    EXPECT_EQ(TakeTheKey(0.9f, "level1.json\n"), std::nullopt);
}

}  // namespace
}  // namespace gloam::testing
