// Every puzzle script as `gloam scripts --json` lists it: fields in declared
// order, handlers and class-wide values.
#include <gmock/gmock.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gloam::testing {
namespace {

using ::testing::ElementsAreArray;

// Runs the built game's `scripts --json` command and checks the listing against a table written by
// hand. Expected() holds one row per script, and ScriptsJson() starts the command, gathers its
// output and parses it afresh for each test. The first test looks every row up by class name and
// compares its four name lists in order; the second picks out single fields and checks their
// default, type or kind. The lookup goes from table to listing, so a listed class with no row here
// goes unnoticed.
struct Listed {
    std::string name;
    std::vector<std::string> fields;
    std::vector<std::string> privates;
    std::vector<std::string> handlers;
    std::vector<std::string> shared;
};

// Built on the first call and shared by reference afterwards. The order of the rows is free, but
// names inside a row must follow the listing's order. A private field appears twice, in `fields`
// and again in `privates`.
const std::vector<Listed>& Expected() {
    static const std::vector<Listed> all = {
        {"BrickWall",
         {"CanvasText", "Canvas", "Brick", "Brick1", "Brick2", "Brick3", "Brick4", "Brick5", "Hand",
          "Hands", "isPressed", "BrickAudio"},
         {"Brick", "isPressed"},
         {"OnButtonPress"},
         {}},
        {"WoodWall",
         {"CanvasText", "Canvas", "Wood", "Wood1", "Wood2", "Wood3", "Hand", "Hands", "isPressed",
          "WoodAudio"},
         {"Wood", "isPressed"},
         {"OnButtonPress"},
         {}},
        {"Lever",
         {"canvas", "Levers", "Wardrobe", "Sound", "LeverSound", "Hint", "HintDoor", "SomeText"},
         {},
         {"OnButtonPress"},
         {"LeverCount"}},
        {"LeverStatue",
         {"Maner", "canvas", "Statue", "DoorSound", "StatueSound", "Hint", "HintDoor", "Note"},
         {},
         {"PortalButtonPressed"},
         {"isPressed"}},
        {"Dog",
         {"Eye1", "Eye2", "Eye3", "Eye4", "CanvasDog", "CanvasEyes", "Door", "EyeCount"},
         {},
         {"OnButtonPress"},
         {"Eyes"}},
        {"DogHand",
         {"Eye1", "Eye2", "Eye3", "Eye4", "CanvasDog", "Hand", "CanvasEyes", "Door", "EyeCount"},
         {},
         {"OnButtonPress"},
         {"Eyes"}},
        {"BookShelfStatue",
         {"canvas", "CanvasBook", "Statue", "Bookshelf", "HandBook", "Hand", "Book", "Player",
          "cameraShake", "StatueAudio"},
         {},
         {"PortalButtonPressed"},
         {"isPressed"}},
        {"BookshelfOpen",
         {"canvas", "Door", "Maner", "Hand", "Book", "CanvasBook", "DoorSound"},
         {},
         {"PortalButtonPressed"},
         {"isPressed"}},
        {"LVL5Bookshelf",
         {"canvas", "Door", "Maner", "Hand", "Book", "CanvasBook", "DoorSound"},
         {},
         {"PortalButtonPressed"},
         {"isPressed"}},
        {"Bookshelfanim",
         {"canvas", "Door", "Maner", "LeverSound", "Book", "Hint"},
         {},
         {"PortalButtonPressed"},
         {"isPressed"}},
        {"UnlockLevel1",
         {"Door", "Maner", "canvas", "LeverSound", "Hint"},
         {},
         {"PortalButtonPressed"},
         {"isPressed"}},
        {"UnlockLevel3",
         {"canvas", "canvaskey", "key", "HandKey", "isActive", "ChestSound", "Pick", "Hint"},
         {},
         {"OnButtonPress"},
         {"Cheie"}},
        {"DoorTeleport",
         {"Player", "Door", "Anim", "Pos", "Hand", "Hands", "Hand1", "Hand2", "Hand3", "Hand4",
          "Hand5", "canvas", "Camer"},
         {"Pos"},
         {"PortalButtonPressed"},
         {"isPressed"}},
        {"DoorLVL11",
         {"Player", "Door", "Anim", "Pos", "Hand", "Hands", "Hand1", "Hand2", "Hand3", "Hand4",
          "Hand5", "canvas", "Camer", "x", "y", "z", "r"},
         {"Pos"},
         {"PortalButtonPressed"},
         {"isPressed"}},
        {"CameraShake", {}, {}, {}, {}},
    };
    return all;
}

// The registry as the game's own command prints it.
nlohmann::json ScriptsJson() {
    std::string out;
    // The macro has to be a string literal, because it is joined to the arguments at compile time.
    // Only standard output comes through the pipe.
    FILE* p = ::popen(GLOAM_GLOAM_EXE " scripts --json", "r");
    // A null value has no "classes", so the first test stops at its ASSERT.
    if (!p) return {};
    char buf[4096];
    // Holds the bytes of the latest read, so a short last block adds only what was read: 10000
    // bytes of output arrive as 4096, 4096 and 1808.
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    // With exceptions off, malformed text gives a discarded value, which the contains() check
    // turns into an ordinary test failure.
    return nlohmann::json::parse(out, nullptr, false);
}

TEST(PuzzleRegistryTest, ListsEveryPuzzleScriptWithItsFieldsHandlersAndSharedValues) {
    nlohmann::json j = ScriptsJson();
    ASSERT_TRUE(j.contains("classes"));
    for (const Listed& want : Expected()) {
        // Points into `j`, which must stay unchanged while the pointer is in use.
        const nlohmann::json* found = nullptr;
        for (const auto& c : j["classes"])
            if (c["name"] == want.name) found = &c;
        // Has to be an ASSERT, since the lines below dereference the pointer.
        ASSERT_NE(found, nullptr) << want.name;
        std::vector<std::string> fields, privates, handlers, shared;
        // `found` is const, so indexing can't add a missing key: each class needs "fields",
        // "handlers" and "shared" even when they are empty, as for CameraShake.
        for (const auto& f : (*found)["fields"]) {
            fields.push_back(f["name"]);
            // A field without a "private" entry counts as public.
            if (f.value("private", false)) privates.push_back(f["name"]);
        }
        for (const auto& h : (*found)["handlers"]) handlers.push_back(h);
        for (const auto& s : (*found)["shared"]) shared.push_back(s);
        // EXPECT rather than ASSERT, so one run reports all differing lists of all classes.
        EXPECT_THAT(fields, ElementsAreArray(want.fields)) << want.name;
        EXPECT_THAT(privates, ElementsAreArray(want.privates)) << want.name;
        EXPECT_THAT(handlers, ElementsAreArray(want.handlers)) << want.name;
        EXPECT_THAT(shared, ElementsAreArray(want.shared)) << want.name;
    }
}

TEST(PuzzleRegistryTest, DefaultsAreThoseOfANewScript) {
    nlohmann::json j = ScriptsJson();
    // Returns a copy of the field's entry, or null when the class or field isn't listed; null then
    // fails the comparisons below.
    auto field = [&](const std::string& cls, const std::string& name) {
        for (const auto& c : j["classes"])
            if (c["name"] == cls)
                for (const auto& f : c["fields"])
                    if (f["name"] == name) return f;
        return nlohmann::json();
    };
    // The JSON number is read as a double and narrowed to float, hence the comparison with a small
    // tolerance.
    EXPECT_FLOAT_EQ(field("DoorLVL11", "x")["default"].get<float>(), -2.622f);
    EXPECT_FLOAT_EQ(field("DoorLVL11", "y")["default"].get<float>(), 0.85f);
    EXPECT_FLOAT_EQ(field("DoorLVL11", "z")["default"].get<float>(), 0.28f);
    EXPECT_FLOAT_EQ(field("DoorLVL11", "r")["default"].get<float>(), 90);
    EXPECT_EQ(field("UnlockLevel3", "isActive")["default"], true);
    // Matches a JSON 0 or 0.0, but not false or null.
    EXPECT_EQ(field("DoorTeleport", "Anim")["default"], 0);
    EXPECT_EQ(field("BookShelfStatue", "cameraShake")["type"], "CameraShake");
    EXPECT_EQ(field("LeverStatue", "HintDoor")["kind"], "object_list");
}

}  // namespace
}  // namespace gloam::testing
