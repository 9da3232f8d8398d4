// Every script class the game registers is met in play: some scene or prefab
// file places it. The look settings that the character controller holds are
// a plain value inside it, not a registered class, so no class is excused.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/scene/loader.h"
#include "engine/scene/reader.h"
#include "support/scripts_json.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void CollectScripts(const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        auto it = node.find("scripts");
        if (it != node.end() && it->is_object())
            for (auto& [cls, fields] : it->items()) out.insert(cls);
        for (auto& [key, value] : node.items()) CollectScripts(value, out);
    } else if (node.is_array()) {
        for (const json& v : node) CollectScripts(v, out);
    }
}

// The game's registered classes, as the game lists them (this test binary
// registers classes of its own fixtures too).
std::set<std::string> GameClasses() {
    json list = ScriptsJson();
    std::set<std::string> names;
    if (list.is_object() && list["classes"].is_array())
        for (const json& c : list["classes"]) names.insert(c.value("name", ""));
    return names;
}

// The classes named by the scene and prefab files under the content folder.
std::set<std::string> PlacedClasses() {
    SceneLoader loader;
    std::set<std::string> out;
    for (const std::string& dir : {loader.ScenesDir(), loader.PrefabsDir()})
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::string text;
            EXPECT_TRUE(ReadTextFile(entry.path().string(), text)) << entry.path();
            json file = json::parse(text, nullptr, false);
            EXPECT_FALSE(file.is_discarded()) << entry.path();
            CollectScripts(file, out);
        }
    return out;
}

TEST(ClassCoverageTest, EveryRegisteredClassIsPlacedBySomeSceneOrPrefab) {
    std::set<std::string> classes = GameClasses(), placed = PlacedClasses();
    ASSERT_GT(classes.size(), 40u) << "gloam scripts --json listed no classes";
    std::string unused;
    for (const std::string& cls : classes)
        if (!placed.count(cls)) unused += (unused.empty() ? "" : ", ") + cls;
    EXPECT_TRUE(unused.empty()) << "registered but placed by no scene or prefab: " << unused;
}

// The check itself reads what the files name, not what the registry offers.
TEST(ClassCoverageTest, TheFilesNameOnlyRegisteredClasses) {
    std::set<std::string> classes = GameClasses(), placed = PlacedClasses();
    EXPECT_GT(placed.size(), 40u);
    for (const std::string& cls : placed)
        EXPECT_TRUE(classes.count(cls)) << cls << " is placed but not registered";
}

}  // namespace
}  // namespace gloam::testing
