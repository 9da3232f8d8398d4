// The scene the game starts in: when it cannot be loaded the built-in room
// stands in and the real problems of the real file are shown over it.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/sample_room.h"
#include "engine/scene/loader.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Loads a starting scene through SceneLoader and LoadStartScene, then reads the texts the world
// shows in its place. One test writes a small broken level into a temporary directory, the other
// uses the shipped data. The loader must be installed in the world before the start scene is asked
// for.
class StartSceneTest : public WorldTest {
protected:
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        // Without the panel the list stays empty, and the size check in the test stops it before
        // any line is indexed.
        if (GameObject* o = world().FindObject("LoadError"))
            for (GameObject* c : o->Children())
                if (auto* t = c->FindPtr<TextLabel>()) out.push_back(t->Text());
        return out;
    }
    std::string Hint() {
        GameObject* c = world().FindObject("Hint");
        return c ? c->FindPtr<TextLabel>()->Text() : "";
    }
    TempDir content;
};

TEST_F(StartSceneTest, ABadReferenceInTheStartingLevelShowsItsProblemNotNoSceneFiles) {
    std::filesystem::create_directories(content.path() + "/scenes");
    std::ofstream(content.path() + "/scenes/index.json")
        << R"({"scenes": [{"index": 1, "file": "level1.json"}]})";
    // The file parses, but its script refers to an object that the scene does not have.
    std::ofstream(content.path() + "/scenes/level1.json") << R"({"objects": [
        {"name": "Player", "scripts": {"TouchScript": {"TouchField": "Nowhere/Field"}}}]})";
    SceneLoader loader(content.path());
    loader.Install(world());
    EXPECT_FALSE(LoadStartScene(world(), 1));
    Frame();
    auto lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Scene 1 could not be loaded");
    EXPECT_NE(lines[1].find("level1.json"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("no object named 'Nowhere'"), std::string::npos) << lines[1];
    // The problem names the file without the directory it was loaded from.
    EXPECT_EQ(lines[1].find(content.path()), std::string::npos) << lines[1];
    EXPECT_EQ(Hint().find("No scene files"), std::string::npos) << Hint();
}

TEST_F(StartSceneTest, AGoodStartingSceneLoadsWithNoPanel) {
    SceneLoader loader(GLOAM_DATA_DIR);
    loader.Install(world());
    EXPECT_TRUE(LoadStartScene(world(), 0));
    Frame();
    EXPECT_EQ(world().FindObject("LoadError"), nullptr);
    EXPECT_EQ(world().FindObject("Hint"), nullptr);
}

}  // namespace
}  // namespace gloam::testing
