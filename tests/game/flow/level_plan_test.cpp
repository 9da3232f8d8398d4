// The levels against their plan: every row of the table in docs/levels.md
// names classes that its level's data holds and a star that its level has;
// every level saves, leaves once and (from level 6) offers a hint.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/scene/loader.h"
#include "engine/scene/reader.h"

namespace gloam::testing {
namespace {

constexpr int kFirstLevel = 1;
constexpr int kBonusLevel = 31;
constexpr int kFirstHintLevel = 6;
constexpr int kStarsInTheGame = 10;

// One row of the table: the classes of its "plan" column and whether its
// "star" column says where a star is.
struct Row {
    std::set<std::string> planned;
    bool star = false;
};

std::map<int, Row> TableRows() {
    std::string doc;
    EXPECT_TRUE(ReadTextFile(std::string(GLOAM_DATA_DIR) + "/../docs/levels.md", doc));
    std::map<int, Row> out;
    std::istringstream lines(doc);
    std::string line;
    // | index | name | idea | plan | also | star | picture |
    const std::regex row(R"(^\| *(\d+) *\|[^|]*\|[^|]*\|([^|]*)\|[^|]*\|([^|]*)\|)");
    const std::regex name("`([A-Za-z0-9]+)`");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        std::string cell = m[2];
        Row& r = out[std::stoi(m[1])];
        for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it)
            r.planned.insert((*it)[1]);
        r.star = std::regex_search(std::string(m[3]), std::regex(R"(\S)"));
    }
    return out;
}

struct Level {
    std::string name;
    std::multiset<std::string> classes;  // every script on every object, prefabs expanded
    size_t Count(const std::string& c) const { return classes.count(c); }
    // A walk-to-the-exit room that holds a level's place until it is built.
    bool StandIn() const { return name.find("(being built)") != std::string::npos; }
};

Level LevelAt(int buildIndex) {
    SceneLoader loader;
    SceneIndex index;
    std::vector<SceneProblem> problems;
    EXPECT_TRUE(index.Read(loader.ScenesDir() + "/index.json", problems));
    const std::string* file = index.Find(buildIndex);
    EXPECT_NE(file, nullptr) << "no scene at build index " << buildIndex;
    if (!file) return {};
    ScenePlan plan;
    EXPECT_TRUE(loader.Prepare(loader.ScenesDir() + "/" + *file, plan, problems)) << *file;
    for (auto& p : problems) ADD_FAILURE() << p.Line();
    Level out{plan.name, {}};
    for (const PlanNode& n : plan.nodes)
        for (const PlanScript& s : n.scripts)
            if (s.cls) out.classes.insert(s.cls->name);
    return out;
}

TEST(LevelPlanTest, EveryRowsPlannedClassesAreInItsLevel) {
    auto rows = TableRows();
    ASSERT_GE(rows.size(), 10u) << "docs/levels.md lost its table";
    for (auto& [index, row] : rows) {
        Level level = LevelAt(index);
        EXPECT_FALSE(level.StandIn()) << "row " << index << " describes a stand-in";
        for (const std::string& c : row.planned)
            EXPECT_TRUE(level.Count(c)) << "level " << index << " does not use " << c;
    }
}

TEST(LevelPlanTest, EveryLevelSavesLeavesOnceAndFromSixOnHints) {
    for (int index = kFirstLevel; index <= kBonusLevel; ++index) {
        Level level = LevelAt(index);
        EXPECT_EQ(level.Count("SaveGame"), 1u) << "level " << index;
        EXPECT_EQ(level.Count("NextLevel"), 1u) << "level " << index;
        // A stand-in has no puzzle to hint at.
        if (!level.StandIn()) {
            EXPECT_EQ(level.Count("Hint"), index >= kFirstHintLevel ? 1u : 0u) << "level " << index;
        }
        EXPECT_EQ(level.Count("Star"), level.Count("PlayAd")) << "level " << index;
        EXPECT_LE(level.Count("Star"), 1u) << "level " << index;
    }
}

TEST(LevelPlanTest, TheLevelsWithAStarAreTheRowsThatSayWhereItIs) {
    auto rows = TableRows();
    std::set<int> withStar, rowsWithStar;
    for (int index = kFirstLevel; index <= kBonusLevel; ++index)
        if (LevelAt(index).Count("Star")) withStar.insert(index);
    for (auto& [index, row] : rows)
        if (row.star) rowsWithStar.insert(index);
    EXPECT_EQ(withStar, rowsWithStar);
}

// The finished game: ten stars in ten levels, every level built and in the
// table.
TEST(LevelPlanTest, TheGameHasTenStarsInTenLevelsAndEveryLevelIsBuilt) {
    auto rows = TableRows();
    int stars = 0;
    std::set<int> starLevels;
    for (int index = kFirstLevel; index <= kBonusLevel; ++index) {
        Level level = LevelAt(index);
        EXPECT_FALSE(level.StandIn()) << "level " << index << " is still a stand-in";
        EXPECT_TRUE(rows.count(index)) << "docs/levels.md has no row for level " << index;
        stars += int(level.Count("Star"));
        if (level.Count("Star")) starLevels.insert(index);
    }
    EXPECT_EQ(stars, kStarsInTheGame);
    EXPECT_EQ(int(starLevels.size()), kStarsInTheGame);
}

}  // namespace
}  // namespace gloam::testing
