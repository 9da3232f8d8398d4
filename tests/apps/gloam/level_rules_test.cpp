// The level rules that need the scene list: a star's ad script must not listen
// while the previous level's exit advertisement can still finish.
#include "level_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

const char* kExit =
    R"({"name": "Transition", "components": {"ui_element": {"size": [10, 10]}, "image": {},
        "animator": {"states": [{"trigger": "Stop", "kind": "fade", "duration": 1}]}}},
       {"name": "Exit", "components": {"zone": {"halfExtents": [1, 1, 1]}},
        "scripts": {"NextLevel": {"transition": "/Transition"}}})";

// A level with its exit, and a star whose ad script sits at the root or under its
// hidden panel.
std::string Level(bool adUnderPanel) {
    std::string ad =
        R"({"name": "StarAds", "scripts": {"PlayAd": {"Star": "/Star", "Canvas": "/Panel"}}})";
    return std::string(R"({"name": "L", "objects": [)") + kExit +
           R"(, {"name": "Star"}, {"name": "Panel", "active": false, "children": [)" +
           (adUnderPanel ? ad : "") + "]}" + (adUnderPanel ? "" : ", " + ad) + "]}";
}

TEST(LevelRulesTest, AStarAdListeningFromTheStartAfterAnExitAdvertisementIsReported) {
    struct Case {
        int buildIndex;  // of the star's level; the level before it has an exit
        bool underPanel;
        bool reported;
    };
    for (Case c : {Case{7, false, true}, Case{7, true, false}, Case{6, false, false},
                   Case{31, false, true}, Case{31, true, false}}) {
        TempDir content;
        std::string scenes = content.path() + "/scenes";
        Write(scenes + "/index.json",
              R"({"scenes": [{"index": )" + std::to_string(c.buildIndex - 1) +
                  R"(, "file": "before.json"}, {"index": )" + std::to_string(c.buildIndex) +
                  R"(, "file": "star.json"}]})");
        Write(scenes + "/before.json", std::string(R"({"name": "B", "objects": [)") + kExit + "]}");
        Write(scenes + "/star.json", Level(c.underPanel));
        auto lines = CheckLevelRules(content.path());
        ASSERT_EQ(lines.size(), c.reported ? 1u : 0u) << c.buildIndex << " " << c.underPanel;
        if (c.reported) {
            EXPECT_NE(lines[0].find("scenes/star.json: /objects/"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("before.json"), std::string::npos) << lines[0];
        }
    }
}

TEST(LevelRulesTest, TheShippedLevelsKeepEveryStarUnheardUntilFound) {
    EXPECT_EQ(CheckLevelRules(GLOAM_DATA_DIR), std::vector<std::string>{});
}

}  // namespace
}  // namespace gloam::testing
