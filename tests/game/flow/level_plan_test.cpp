// The shipped levels against their plan: every class the plan's table in
// docs/levels.md gives a level appears in that level's data, and every level
// has what all levels need (progress, an exit, hints from level 6, two stars).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/scene/loader.h"
#include "engine/scene/reader.h"

namespace gloam::testing {
namespace {

// Build index -> the classes in the table's "plan" column, from the doc's rows.
std::map<int, std::set<std::string>> PlannedClasses() {
    std::string doc;
    EXPECT_TRUE(ReadTextFile(std::string(GLOAM_DATA_DIR) + "/../docs/levels.md", doc));
    std::map<int, std::set<std::string>> out;
    std::istringstream lines(doc);
    std::string line;
    const std::regex row(R"(^\| *(\d+) *\|[^|]*\|[^|]*\|([^|]*)\|)");
    const std::regex name("`([A-Za-z0-9]+)`");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        std::string cell = m[2];
        auto& classes = out[std::stoi(m[1])];
        for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it)
            classes.insert((*it)[1]);
    }
    return out;
}

std::multiset<std::string> ClassesIn(int buildIndex) {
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
    std::multiset<std::string> out;
    for (const PlanNode& n : plan.nodes)
        for (const PlanScript& s : n.scripts)
            if (s.cls) out.insert(s.cls->name);
    return out;
}

TEST(LevelPlanTest, EveryPlannedClassOfLevelsThreeToTenIsInItsLevel) {
    auto plan = PlannedClasses();
    for (int level = 3; level <= 10; ++level) {
        ASSERT_TRUE(plan.count(level)) << "docs/levels.md has no row for level " << level;
        ASSERT_FALSE(plan[level].empty()) << "level " << level << " plans no class";
        auto used = ClassesIn(level);
        for (const std::string& c : plan[level])
            EXPECT_TRUE(used.count(c)) << "level " << level << " does not use " << c;
    }
}

TEST(LevelPlanTest, EveryLevelSavesLeavesAndFromSixOnHints) {
    int stars = 0;
    for (int level = 3; level <= 10; ++level) {
        auto used = ClassesIn(level);
        EXPECT_EQ(used.count("SaveGame"), 1u) << "level " << level;
        EXPECT_EQ(used.count("NextLevel"), 1u) << "level " << level;
        EXPECT_EQ(used.count("Hint"), level >= 6 ? 1u : 0u) << "level " << level;
        EXPECT_EQ(used.count("Star"), used.count("PlayAd")) << "level " << level;
        stars += int(used.count("Star"));
    }
    EXPECT_EQ(stars, 2);
}

}  // namespace
}  // namespace gloam::testing
