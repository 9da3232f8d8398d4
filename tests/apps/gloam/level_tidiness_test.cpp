// The set-dressing check on small levels made of the game's own prefabs: props
// passing into each other or into walls, things floating, the name over a light.
#include "level_tidiness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/loader.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// A 6 by 6 room with the player at its south end looking north, the HUD's
// title at the given place on screen, and `objects` (JSON) added.
std::string Room(const std::string& objects, const std::string& titleAt = "[640, 470, 0]") {
    return R"({"name": "T", "objects": [
      {"prefab": "player", "name": "Player", "position": [0, 0.95, 2.5], "rotation": [0, 180, 0]},
      {"prefab": "hud", "name": "HUD", "children": [{"name": "Title", "position": )" +
           titleAt + R"(,
        "components": {"ui_element": {"size": [1000, 80]},
          "text": {"text": "The test room", "fontSize": 52, "alpha": 0},
          "animator": {"playOnCreate": "Title", "states": [
            {"trigger": "Title", "kind": "message", "duration": 2}]}}}]},
      {"prefab": "look_field", "name": "Look"},
      {"prefab": "rooms/room", "name": "Hall", "scale": [6, 3, 6]})" +
           (objects.empty() ? "" : ", " + objects) + "]}";
}

std::vector<std::string> Check(const std::string& scene) {
    SceneLoader game;
    ScenePlan plan;
    std::vector<SceneProblem> problems;
    EXPECT_TRUE(game.PrepareText("t.json", scene, plan, problems));
    for (auto& p : problems) ADD_FAILURE() << p.Line();
    return levels::CheckTidiness(plan);
}

TEST(LevelTidiness, PropsPassingIntoEachOtherOrTheWallsAreNamedBoth) {
    struct Case {
        const char* objects;
        std::vector<std::string> lines;  // one report each, ending so
    };
    const Case cases[] = {
        // A chair pushed 10 cm into the table, then 1 cm.
        {R"({"prefab": "props/table", "name": "Table", "position": [0, 0, 0]},
            {"prefab": "props/chair", "name": "Chair", "position": [0, 0, -0.49]})",
         {"/objects/4: 'Table' passes 0.10 m into 'Chair'"}},
        {R"({"prefab": "props/table", "name": "Table", "position": [0, 0, 0]},
            {"prefab": "props/chair", "name": "Chair", "position": [0, 0, -0.58]})",
         {}},
        // A crate 5 cm into the north wall (its inner face at z = -3).
        {R"({"prefab": "props/crate", "name": "Crate", "position": [1, 0, -2.65]})",
         {"/objects/4: 'Crate' passes 0.05 m into 'Hall/WallNorth'"}},
        // Turned 45 degrees in a corner, its edges reach both walls.
        {R"({"prefab": "props/crate", "name": "Crate", "position": [2.5, 0, -2.5],
             "rotation": [0, 45, 0]})",
         {"'Crate' passes 0.07 m into 'Hall/WallNorth'",
          "'Crate' passes 0.07 m into 'Hall/WallEast'"}},
    };
    for (const Case& c : cases) {
        auto lines = Check(Room(c.objects));
        ASSERT_EQ(lines.size(), c.lines.size()) << c.objects << ::testing::PrintToString(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_THAT(lines[i], ::testing::EndsWith(c.lines[i]));
            EXPECT_THAT(lines[i], ::testing::StartsWith("t.json: /objects/"));
        }
    }
}

TEST(LevelTidiness, WhatFloatsIsReportedUnlessItHangs) {
    struct Case {
        const char* objects;
        const char* line;
    };
    const Case cases[] = {
        {R"({"prefab": "props/table", "name": "Table", "position": [0, 0, 0]},
            {"prefab": "props/candle", "name": "Candle", "position": [0, 0.78, 0]})",
         ""},
        {R"({"prefab": "props/table", "name": "Table", "position": [0, 0, 0]},
            {"prefab": "props/candle", "name": "Candle", "position": [0, 0.9, 0]})",
         "'Candle' floats 0.12 m above 'Table'"},
        {R"({"prefab": "props/crate", "name": "Crate", "position": [0, 0.05, 0]})",
         "'Crate' floats 0.05 m above 'Hall/Floor'"},
        // The cobweb's prefab hangs; a lamp built in the scene hangs when marked so.
        {R"({"prefab": "props/cobweb", "name": "Web", "position": [2.7, 2.8, -2.7]})", ""},
        {R"({"name": "Lamp", "position": [0, 2.5, 0], "components": {"mesh": {"size": [0.2, 0.2, 0.2]}}})",
         "'Lamp' floats 2.40 m above 'Hall/Floor'"},
        {R"({"name": "Lamp", "hung": true, "position": [0, 2.5, 0],
             "components": {"mesh": {"size": [0.2, 0.2, 0.2]}}})",
         ""},
        // A hidden mark is not seen floating.
        {R"({"name": "Mark", "active": false, "position": [0, 1.5, 0],
             "components": {"mesh": {"size": [0.1, 0.1, 0.1]}}})",
         ""},
    };
    for (const Case& c : cases) {
        auto lines = Check(Room(c.objects));
        if (*c.line == 0) {
            EXPECT_THAT(lines, ::testing::IsEmpty()) << c.objects;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.objects << "\n" << ::testing::PrintToString(lines);
        EXPECT_THAT(lines[0], ::testing::HasSubstr(c.line));
    }
}

TEST(LevelTidiness, TheLevelsNameOverALightOrAGlowAsTheStartShowsIt) {
    // A glowing bulb straight ahead at eye height: the screen's middle.
    const char* bulb = R"({"name": "Lamp", "hung": true, "position": [0, 1.65, -2], "components": {
        "mesh": {"primitive": "Sphere", "size": [0.15, 0.15, 0.15], "emissive": [0.8, 0.7, 0.5]},
        "light": {"range": 6}}})";
    struct Case {
        std::string objects, titleAt;
        bool reported;
    };
    const Case cases[] = {
        {bulb, "[640, 360, 0]", true},
        {bulb, "[640, 600, 0]", false},  // the words above it
        // A wall between the start and the bulb hides it.
        {std::string(bulb) + R"(, {"prefab": "wall", "name": "Screen", "position": [0, 1.5, 0],
                                   "scale": [6, 3, 0.2]})",
         "[640, 360, 0]", false},
        // A dim glow shows no more than the words.
        {R"({"name": "Mark", "position": [0, 1.65, -2], "hung": true, "components": {
             "mesh": {"size": [0.3, 0.3, 0.01], "emissive": [0.05, 0.1, 0.05]}}})",
         "[640, 360, 0]", false},
    };
    for (const Case& c : cases) {
        auto lines = Check(Room(c.objects, c.titleAt));
        if (!c.reported) {
            EXPECT_THAT(lines, ::testing::IsEmpty()) << c.objects << " " << c.titleAt;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_THAT(lines[0], ::testing::HasSubstr(
                                  "\"The test room\" is written over the light or glow of 'Lamp"));
    }
}

// A listed scene's faults are warnings; once it is clean, the list is at fault.
TEST(LevelTidiness, TheUntidyListOnlyShrinks) {
    TempDir content;
    std::string scenes = content.path() + "/scenes";
    std::filesystem::create_directories(scenes);
    std::filesystem::copy(std::string(GLOAM_DATA_DIR) + "/prefabs", content.path() + "/prefabs",
                          std::filesystem::copy_options::recursive);
    std::ofstream(scenes + "/index.json")
        << R"({"scenes": [{"index": 1, "file": "a.json"}, {"index": 2, "file": "b.json"}]})";
    std::ofstream(scenes + "/a.json")
        << Room(R"({"prefab": "props/crate", "name": "Crate", "position": [0, 0.3, 0]})");
    std::ofstream(scenes + "/b.json") << Room("");
    struct Case {
        const char* list;
        size_t errors, warnings;
        const char* error;
    };
    for (Case c :
         {Case{"", 1, 0, "'Crate' floats"}, Case{"a.json\n", 0, 1, ""},
          Case{"# being dressed\na.json\nb.json\n", 1, 1, "b.json is dressed clean now"}}) {
        std::ofstream(scenes + "/untidy.txt") << c.list;
        auto r = levels::CheckTidiness(content.path(), {});
        ASSERT_EQ(r.errors.size(), c.errors) << c.list << ::testing::PrintToString(r.errors);
        EXPECT_EQ(r.warnings.size(), c.warnings) << c.list;
        if (c.errors) {
            EXPECT_THAT(r.errors[0], ::testing::HasSubstr(c.error));
        }
    }
}

}  // namespace
}  // namespace gloam::testing
