// The level-flow classes as `gloam scripts --json` lists them for level data.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "support/scripts_json.h"

namespace gloam::testing {
namespace {

// Compares the script classes listed by ScriptsJson with a table written out here, then checks the
// default values listed for some of their fields. Each test indexes the parsed list by name first,
// so the order of the classes does not matter, while the order of fields and handlers inside a
// class does. A field or handler that is added, renamed, moved or changed between public and
// private in one of these classes needs the same change in the table.
struct Expected {
    std::vector<std::string> fields;  // a leading '-' marks a private field
    std::vector<std::string> handlers;
};

TEST(FlowRegistry, ListsTheFifteenClassesWithFieldsInOrderAndHandlers) {
    const std::map<std::string, Expected> expected = {
        {"NextLevel",
         {{"transition", "-gameId", "-mySurfacingId", "-testMode"}, {"ShowRewardedVideo"}}},
        {"SaveGame", {{}, {}}},
        {"End", {{}, {}}},
        {"NewGame", {{"New", "Load"}, {}}},
        {"MENUNEW",
         {{"Hand", "Canvas", "transition", "Wood"},
          {"OnButtonPress1", "OnButtonPress2", "OnButtonPress3", "OnButtonPress4", "ButtonDevs",
           "OnButtonPressAds"}}},
        {"MenuButtons",
         {{"Main", "Options", "Hand", "Wood", "Star", "Stars", "Texts"},
          {"OnButtonPress", "OnButtonPressBack", "StarButton", "StarBack", "Unlock"}}},
        {"MENU",
         {{},
          {"Level1", "Level5", "Level10", "Level12", "Level15", "Level19", "Level22", "Level23",
           "Level25", "Level26", "Level30", "Level0"}}},
        {"Star", {{"Canvas", "ButtonAd"}, {"OnButtonPressExit"}}},
        {"Hands",
         {{"Canvas1", "Canvas2", "HandCanvas", "Image1", "Image2", "Image3", "Image4", "Image5"},
          {"OnButtonPressHand", "OnButtonPressHandBack", "OnButtonPressImage1",
           "OnButtonPressImage2", "OnButtonPressImage3", "OnButtonPressImage4",
           "OnButtonPressImage5"}}},
        {"HandSelector", {{"Hand1", "Hand2", "Hand3", "Hand4", "Hand5"}, {}}},
        {"Pause",
         {{"Canvas", "CanvasControls"},
          {"OnButtonPress", "OnButtonBack", "OnButtonPressControls", "OnButtonPressBackControls"}}},
        {"SetVolume", {{"mixer", "slider", "mixer2"}, {"SetLevel"}}},
        {"Banner", {{"gameId", "placementId", "testMode"}, {}}},
        {"Hint",
         {{"hint", "timer", "-gameId", "-myButton", "myPlacementId", "Question", "-asked"},
          {"OnButtonWatch", "OnButtonLeave"}}},
        {"PlayAd", {{"-gameId", "myPlacementId", "Star", "Canvas"}, {"ShowRewardedVideo"}}},
    };
    // Only the names in the table are looked up, so further classes in the list do not fail this
    // test.
    nlohmann::json j = ScriptsJson();
    ASSERT_TRUE(j.is_object() && j.contains("classes"));
    std::map<std::string, nlohmann::json> classes;
    for (auto& c : j["classes"]) classes[c["name"].get<std::string>()] = c;
    for (const auto& [name, want] : expected) {
        // Must come before the lookup below, since operator[] on the map would insert an empty
        // entry for a missing name. It ends the test at the first missing class, whereas the
        // EXPECT lines let the remaining classes be compared.
        ASSERT_TRUE(classes.count(name)) << name;
        const nlohmann::json& c = classes[name];
        std::vector<std::string> fields, handlers;
        // A field without a "private" entry counts as public. A private gameId becomes "-gameId",
        // the form the table uses.
        for (auto& f : c["fields"])
            fields.push_back((f.value("private", false) ? "-" : "") + f["name"].get<std::string>());
        for (auto& h : c["handlers"]) handlers.push_back(h.get<std::string>());
        EXPECT_EQ(fields, want.fields) << name;
        EXPECT_EQ(handlers, want.handlers) << name;
    }
}

TEST(FlowRegistry, ConstructorDefaultsAreListed) {
    nlohmann::json j = ScriptsJson();
    ASSERT_TRUE(j.is_object());
    std::map<std::string, nlohmann::json> fields;
    // Keys join class and field, as in "Hint.timer", because names such as gameId occur in several
    // classes.
    for (auto& c : j["classes"])
        for (auto& f : c["fields"])
            fields[c["name"].get<std::string>() + "." + f["name"].get<std::string>()] = f;
    EXPECT_EQ(fields["NextLevel.mySurfacingId"]["default"], "video");
    EXPECT_EQ(fields["NextLevel.testMode"]["default"], true);
    EXPECT_EQ(fields["Banner.placementId"]["default"], "Banner");
    EXPECT_EQ(fields["Hint.myPlacementId"]["default"], "rewardedVideo");
    EXPECT_EQ(fields["Hint.timer"]["default"], false);
    EXPECT_EQ(fields["PlayAd.myPlacementId"]["default"], "rewardedVideo");
    // A missing field gives a null value here, and get throws on it, which fails the test.
    const std::string id = fields["Banner.gameId"]["default"].get<std::string>();
    EXPECT_EQ(id.size(), 7u);
    // npos means that no character outside 0 to 9 was found, so together with the size check the
    // id is exactly seven digits.
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    // The banner's id is the reference, so the value itself is not written here and may change as
    // long as the four classes agree.
    for (const char* f : {"NextLevel.gameId", "Hint.gameId", "PlayAd.gameId"})
        EXPECT_EQ(fields[f]["default"], id);
}

}  // namespace
}  // namespace gloam::testing
