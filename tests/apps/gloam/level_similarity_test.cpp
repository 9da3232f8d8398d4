// How alike two levels are: rooms at the same places from the start, props at the
// same places in their rooms, a layout copied or mirrored; the list of known pairs.
#include "level_similarity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/scene/loader.h"

namespace gloam::testing {
namespace {

using levels::LevelLayout;

// A level of rooms (x, z, width, depth; 3 high) with its player at (sx, sz) and
// a table `east` metres east of each room's centre.
std::string Level(const std::vector<std::array<float, 4>>& rooms, float sx = 0, float sz = 0,
                  float east = 1) {
    // The array of objects stays open until the return; each later object brings its own leading
    // comma, so an empty list of rooms still gives valid JSON.
    std::string s =
        R"({"name": "L", "objects": [{"prefab": "player", "name": "Player", "position": [)" +
        std::to_string(sx) + ", 0.95, " + std::to_string(sz) +
        R"(]}, {"prefab": "hud", "name": "HUD"}, {"prefab": "look_field", "name": "Look"})";
    int n = 0;
    for (auto& r : rooms) {
        std::string at = std::to_string(r[0]) + ", 0, " + std::to_string(r[1]);
        s += R"(, {"prefab": "rooms/room", "name": "R)" + std::to_string(n) +
             R"(", "position": [)" + at + R"(], "scale": [)" + std::to_string(r[2]) + ", 3, " +
             std::to_string(r[3]) + "]}";
        // The number goes up only here, after the room has used it, so room R0 goes with table T0.
        // The table's x is taken from the room's centre and moves with the room.
        s += R"(, {"prefab": "props/table", "name": "T)" + std::to_string(n++) +
             R"(", "position": [)" + std::to_string(r[0] + east) + ", 0, " + std::to_string(r[1]) +
             "]}";
    }
    return s + "]}";
}

// Expectations are used instead of assertions because a function that returns a value can't use
// ASSERT. Every problem the loader reports fails the test, even if the plan was prepared.
LevelLayout Layout(const std::string& scene, const std::string& file) {
    SceneLoader game;
    ScenePlan plan;
    std::vector<SceneProblem> problems;
    EXPECT_TRUE(game.PrepareText(file, scene, plan, problems));
    for (auto& p : problems) ADD_FAILURE() << p.Line();
    return levels::LayoutOf(plan, file);
}

// The cases below spell out shifted and mirrored forms of these rooms, so a change here must be
// carried over to them.
const std::vector<std::array<float, 4>> kFour = {
    {0, 0, 6, 6}, {-7, 0, 6, 4}, {0, -8, 2, 8}, {5, -14, 8, 5}};

TEST(LevelSimilarity, RoomsAndPropsInCommonFromTheStart) {
    struct Case {
        const char* what;
        std::vector<std::array<float, 4>> rooms;
        float sx, sz, east;
        int sharedRooms, sharedProps, placedAlike;
        bool mirrored, tooClose;
    };
    // The moved copy adds (10, 5) to the start and to each room, so (-7, 0) becomes (3, 5) and
    // nothing changes as seen from the start. Mirroring negates x: the two rooms at x = 0 stay in
    // place and count as shared, while all four match once the layout is flipped. Tables 1.6 m
    // east instead of 1 m are 0.6 m off and don't count as shared, whereas 0.2 m is still close
    // enough.
    const Case cases[] = {
        {"a copy", kFour, 0, 0, 1, 4, 4, 4, false, true},
        {"the copy moved with its start",
         {{10, 5, 6, 6}, {3, 5, 6, 4}, {10, -3, 2, 8}, {15, -9, 8, 5}},
         10,
         5,
         1,
         4,
         4,
         4,
         false,
         true},
        {"a copy 0.2 m out",
         {{0.2, 0, 6, 6}, {-7, 0.2, 6, 4}, {0, -8, 2.2, 8}, {5, -14, 8, 5.2}},
         0,
         0,
         1,
         4,
         4,
         4,
         false,
         true},
        {"mirrored",
         {{0, 0, 6, 6}, {7, 0, 6, 4}, {0, -8, 2, 8}, {-5, -14, 8, 5}},
         0,
         0,
         1,
         2,
         4,
         4,
         true,
         true},
        // Only the props in common: every table at the same place in its room.
        {"other rooms, the same dressing",
         {{0, 0, 5, 5}, {-7, 3, 5, 4}, {2, -9, 3, 8}},
         0,
         0,
         1,
         0,
         3,
         0,
         false,
         true},
        // One room of four in common is a quarter, not more; the tables stand apart.
        {"one room alike",
         {{0, 0, 6, 6}, {-7, 3, 5, 4}, {2, -9, 3, 8}, {8, -15, 7, 5}},
         0,
         0,
         1.6f,
         1,
         0,
         1,
         false,
         false},
        {"nothing alike",
         {{0, 0, 5, 5}, {-7, 3, 5, 4}, {2, -9, 3, 8}, {8, -15, 7, 5}},
         0,
         0,
         1.6f,
         0,
         0,
         0,
         false,
         false},
    };
    LevelLayout a = Layout(Level(kFour), "a.json");
    // Checked first, so that a count of zero below means no likeness and not that the rooms or
    // tables were missed.
    ASSERT_EQ(a.rooms.size(), 4u);
    ASSERT_EQ(a.props.size(), 4u);
    for (const Case& c : cases) {
        levels::Likeness l =
            levels::Compare(a, Layout(Level(c.rooms, c.sx, c.sz, c.east), "b.json"));
        EXPECT_EQ(l.sharedRooms, c.sharedRooms) << c.what;
        EXPECT_EQ(l.sharedProps, c.sharedProps) << c.what;
        EXPECT_EQ(l.placedAlike, c.placedAlike) << c.what;
        EXPECT_EQ(l.mirrored, c.mirrored) << c.what;
        EXPECT_EQ(l.TooClose(), c.tooClose) << c.what << ": " << l.Line();
    }
}

TEST(LevelSimilarity, TheLimitsAreAQuarterOfTheRoomsAFifthOfThePropsAndHalfTheLayout) {
    struct Case {
        int roomsA, roomsB, sharedRooms, propsA, propsB, sharedProps, smaller, placed;
        bool rooms, props, layout;
    };
    // Reaching a limit is allowed and only passing it counts: 2 of 8 rooms is exactly a quarter, 3
    // is more. The larger level doesn't set the limit, as 3 of 12 rooms would be just a quarter
    // and 3 of 30 props a tenth. Likewise 4 of 8 rooms placed alike is half and passes, but 5
    // doesn't. The last case has no rooms or props at all and must not count as alike.
    for (Case c : {Case{8, 12, 2, 10, 10, 2, 8, 4, false, false, false},
                   Case{8, 12, 3, 10, 10, 2, 8, 4, true, false, false},
                   Case{8, 12, 2, 10, 30, 3, 8, 4, false, true, false},
                   Case{8, 12, 2, 10, 10, 2, 8, 5, false, false, true},
                   Case{0, 0, 0, 0, 0, 0, 0, 0, false, false, false}}) {
        // The counts are set by hand, so the limits are tested apart from how Compare finds them.
        levels::Likeness l;
        l.roomsA = c.roomsA, l.roomsB = c.roomsB, l.sharedRooms = c.sharedRooms;
        l.propsA = c.propsA, l.propsB = c.propsB, l.sharedProps = c.sharedProps;
        l.smallerRooms = c.smaller, l.placedAlike = c.placed;
        EXPECT_EQ(l.TooManyRooms(), c.rooms) << l.Line();
        EXPECT_EQ(l.TooManyProps(), c.props) << l.Line();
        EXPECT_EQ(l.SameLayout(), c.layout) << l.Line();
    }
}

TEST(LevelSimilarity, TheKnownListFailsOnNewPairsAndOnPairsNoLongerAlike) {
    levels::Likeness close, apart;
    close.a = "a.json", close.b = "b.json";
    // All four rooms shared puts this pair over the limit; the other pair gets room counts but no
    // shared rooms.
    close.roomsA = close.roomsB = close.sharedRooms = 4;
    apart.a = "a.json", apart.b = "c.json";
    apart.roomsA = apart.roomsB = 4;
    std::vector<levels::Likeness> pairs = {close, apart};
    using List = std::vector<std::pair<std::string, std::string>>;
    // The pair is listed the other way round, so the order of the two names must not matter.
    EXPECT_THAT(levels::CheckAgainstKnown(pairs, List{{"b.json", "a.json"}}), ::testing::IsEmpty());
    // With nothing listed, only the close pair is reported and the other stays silent.
    auto unlisted = levels::CheckAgainstKnown(pairs, {});
    ASSERT_EQ(unlisted.size(), 1u);
    EXPECT_THAT(unlisted[0], ::testing::StartsWith("too alike: a.json b.json: rooms 4/4 4/4"));
    // The close pair is listed rightly, so the one line is about the listed pair that isn't alike.
    auto stale = levels::CheckAgainstKnown(pairs, List{{"a.json", "b.json"}, {"a.json", "c.json"}});
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_THAT(stale[0],
                ::testing::StartsWith("no longer too alike, take it off the list: a.json c.json"));
    // A listed name that occurs in none of the compared pairs is reported too, so a renamed or
    // deleted level can't stay on the list unnoticed.
    auto unknown =
        levels::CheckAgainstKnown(pairs, List{{"a.json", "b.json"}, {"a.json", "z.json"}});
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_THAT(unknown[0], ::testing::HasSubstr("a.json z.json, not a pair of levels"));
}

}  // namespace
}  // namespace gloam::testing
