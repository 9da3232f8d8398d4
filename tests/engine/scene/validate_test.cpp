// The level validator over real script classes, and the game's own data.
#include "engine/scene/validate.h"

#include <gmock/gmock.h>

#include "engine/scene/reader.h"
#include "support/scene_fixture.h"

namespace gloam::testing {
namespace {

// Writes scene lists, scenes, prefabs and settings into the fixture's folder and compares the
// validator's output with exact lines. Validate covers the common case of one level checked by
// path; other tests write their own files and pass an empty list of paths, which makes the
// validator go through the scene list, the prefabs and the settings itself. Some tests then load
// the same content in the game to show that both agree. The last two leave the temporary folder
// and use the repository's data and documentation.
class SceneValidateTest : public SceneTest {
protected:
    std::vector<std::string> Validate(const std::string& scene) {
        Write("scenes/index.json", R"({"scenes": [{"index": 1, "file": "level.json"}]})");
        Write("scenes/level.json", scene);
        return ValidateScenes(loader(), {Path("scenes/level.json")});
    }
};

// A level that is sound once the placeholders are filled. %HAND% stands between two fields, so its
// text must end in a comma or be empty. The floor reaches 5 units each way from the centre, which
// decides which values of %X% put the door's zone inside. The door is the fifth object, hence
// /objects/4 in the expected lines.
constexpr const char* kDoorLevel = R"({"objects": [
    {"name": "Floor", "components": {"box_collider": {"halfExtents": [5, 0.1, 5]}}},
    {"name": "Message", "components": {"text": {}, "animator": {"states": [%STATES%]}}},
    {"name": "Panel", "components": {"button": {"onPress": ["Door:OpenDoor.OnButtonPress"]}}},
    {"name": "Hand"},
    {"name": "Door", "position": [%X%, 0, 0], "components": {
        "zone": {}, "sound_source": {},
        "clip_player": {"clips": [{"name": "%CLIP%"}]}},
     "scripts": {"OpenDoor": {"CanvasKey": "Message", "Canvas": "Panel", %HAND% "Door": "Door", "DoorSound": "Door"}}}]})";

std::string DoorLevel(std::string clip, std::string states, std::string hand, std::string x) {
    std::string s = kDoorLevel;
    // Replaces the first match only, which is enough as each placeholder occurs once. A key that
    // is not in the text makes replace throw, so a renamed placeholder cannot go unnoticed.
    auto put = [&](const std::string& key, const std::string& v) {
        s.replace(s.find(key), key.size(), v);
    };
    put("%STATES%", states);
    put("%X%", x);
    put("%CLIP%", clip);
    put("%HAND%", hand);
    return s;
}

// The baseline for the next test: with these four arguments nothing is reported, so any line there
// comes from the one argument changed.
TEST_F(SceneValidateTest, ASoundLevelHasNoProblems) {
    EXPECT_THAT(Validate(DoorLevel("Scene", R"({"trigger": "Cheie"})", R"("Hand": "Hand",)", "1")),
                ::testing::IsEmpty());
}

// Each case departs from the sound level in one argument: no Hand, a clip called Open instead of
// Scene, a trigger Book instead of Cheie, and a door at x = 9 when the floor ends at 5. The file's
// shape is valid in all four; the faults show only when a script's needs are held against other
// objects.
TEST_F(SceneValidateTest, ReportsWhatOnlyTheWholeLevelShows) {
    const std::string file = Path("scenes/level.json");
    struct Case {
        std::string scene;
        std::string line;
    } cases[] = {
        {DoorLevel("Scene", R"({"trigger": "Cheie"})", "", "1"),
         "/objects/4/scripts/OpenDoor/Hand: field 'Hand' of class 'OpenDoor' is not set"},
        {DoorLevel("Open", R"({"trigger": "Cheie"})", R"("Hand": "Hand",)", "1"),
         "/objects/4/scripts/OpenDoor/Door: clip player 'Door' has no clip 'Scene' (OpenDoor.Door "
         "plays it)"},
        {DoorLevel("Scene", R"({"trigger": "Book"})", R"("Hand": "Hand",)", "1"),
         "/objects/4/scripts/OpenDoor/CanvasKey: animator 'Message' has no trigger 'Cheie' "
         "(OpenDoor.CanvasKey sets it)"},
        {DoorLevel("Scene", R"({"trigger": "Cheie"})", R"("Hand": "Hand",)", "9"),
         "/objects/4/components/zone: zone of 'Door' lies outside the level's walls"},
    };
    // ElementsAre with one element also fails on extra lines, so one fault must not set off
    // further reports.
    for (const Case& c : cases)
        EXPECT_THAT(Validate(c.scene), ::testing::ElementsAre(file + ": " + c.line)) << c.line;
}

// Build indexes can be asked for by scripts in code, out of sight of the scene's JSON. The list
// has 0 and 3 only, so the menu's entries and the exit of level 3, which wants 4, lead nowhere.
TEST_F(SceneValidateTest, ALevelExitNeedsTheNextSceneAndTheMenuItsLevels) {
    Write("scenes/index.json",
          R"({"scenes": [{"index": 0, "file": "menu.json"}, {"index": 3, "file": "level.json"}]})");
    // Every level select entry bound to a button; each must find its scene.
    std::string binds;
    // Twelve handlers, each joined with a comma and a space; the last separator is cut off
    // afterwards to keep the array valid JSON.
    for (const char* h : {"Level0", "Level1", "Level5", "Level10", "Level12", "Level15", "Level19",
                          "Level22", "Level23", "Level25", "Level26", "Level30"})
        binds += std::string("\"Menu:MENU.") + h + "\", ";
    binds.resize(binds.size() - 2);
    Write("scenes/menu.json", R"({"objects": [{"name": "Menu", "scripts": {"MENU": {}},
        "components": {"button": {"onPress": [)" +
                                  binds + R"(]}}}]})");
    Write(
        "scenes/level.json",
        R"({"objects": [{"name": "Fade", "components": {"animator": {"states": [{"trigger": "Stop", "kind": "fade"}]}}},
        {"name": "Exit", "components": {"zone": {}}, "scripts": {"NextLevel": {"transition": "Fade"}}}]})");
    std::vector<std::string> lines = ValidateScenes(loader(), {});
    // An ASSERT, because lines[0] and back() below are undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], Path("scenes/index.json") +
                            ": the level select loads build index 1, which the scene list lacks");
    // Each bound entry but the menu's own index 0, and the exit.
    EXPECT_EQ(lines.size(), 11u + 1);
    // The exit sits in the scene with build index 3 and asks for the next, 4. It is last, after
    // the problems of the menu.
    EXPECT_EQ(lines.back(), Path("scenes/level.json") +
                                ": /objects/1/scripts/NextLevel: NextLevel loads build index 4, "
                                "which the scene list lacks");
}

// Both faults could be blamed on lamp.json, where the script and the zone are written, but the
// position and the missing field belong to this use of it. The pointers therefore start at
// /objects/1, the instance. It stands at x = 8, beyond the floor's edge at 5.
TEST_F(SceneValidateTest, PlacementProblemsOfAPrefabPointAtTheInstance) {
    Write("prefabs/lamp.json", R"({"object": {"name": "Lamp", "components": {"zone": {}},
        "scripts": {"Command": {}}}})");
    const std::string level = R"({"objects": [
        {"name": "Floor", "components": {"box_collider": {"halfExtents": [5, 0.1, 5]}}},
        {"prefab": "lamp", "position": [8, 0, 0]}]})";
    EXPECT_THAT(
        Validate(level),
        ::testing::ElementsAre(
            Path("scenes/level.json") + ": /objects/1/scripts/Command/SomeText: field 'SomeText' "
                                        "of class 'Command' is not set",
            Path("scenes/level.json") +
                ": /objects/1/components/zone: zone of 'Lamp' lies outside the level's walls"));
}

// No scene is listed, so the prefab is reached by itself. "/HUD/Message" starts at a scene's root
// and cannot be judged without one, so it is not reported; "Glass" is relative to the prefab and
// must exist in it.
TEST_F(SceneValidateTest, PrefabsAreCheckedOnTheirOwnToo) {
    Write("scenes/index.json", R"({"scenes": []})");
    Write("prefabs/lamp.json", R"({"object": {"name": "Lamp", "components": {"sound_source": {}},
        "scripts": {"Command": {"SomeText": "/HUD/Message"}},
        "children": [{"name": "Bulb", "components": {"button": {"onPress": ["Glass:Command.OnButtonPress"]}}}]}})");
    EXPECT_THAT(ValidateScenes(loader(), {}),
                ::testing::ElementsAre(Path("prefabs/lamp.json") +
                                       ": /object/children/0/components/button/onPress/0: no "
                                       "object named 'Glass' under 'Lamp'"));
}

// Every text is given to SceneIndex directly and then to the validator, and both must word the
// fault alike. In the first case the text has 12 characters, so the input ends at column 13.
TEST_F(SceneValidateTest, BrokenSceneListsNameTheirFault) {
    const std::string path = Path("scenes/index.json");
    struct Case {
        std::string text;
        std::string line;  // after "<file>: "
    } cases[] = {
        {R"({"scenes": [)", "not valid JSON at line 1, column 13: unexpected end of input"},
        {"{\"scenes\":\n" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "not valid JSON at line 2, column 256: nested deeper than 256"},
        {R"(["menu.json"])", "the scene list is an object with an array \"scenes\""},
        {R"({"scenes": [{"index": "0", "file": "menu.json"}]})",
         "/scenes/0: a scene entry is {\"index\": n, \"file\": \"name.json\"}"},
        {R"({"scenes": [{"index": 0, "file": "../menu.json"}]})",
         "/scenes/0/file: a scene file is a name inside the scenes directory"},
        // Read as an int, these became build index 1 and -1.
        {R"({"scenes": [{"index": 4294967297, "file": "menu.json"}]})",
         "/scenes/0/index: build index 4294967297 is not from 0 to 2147483647"},
        {R"({"scenes": [{"index": 18446744073709551615, "file": "menu.json"}]})",
         "/scenes/0/index: build index 18446744073709551615 is not from 0 to 2147483647"},
        {R"({"scenes": [{"index": -1, "file": "menu.json"}]})",
         "/scenes/0/index: build index -1 is not from 0 to 2147483647"},
        {R"({"scenes": [{"index": 0, "file": "menu.json\u0000.txt"}]})",
         "/scenes/0/file: a scene file name cannot hold control characters"},
        {R"({"scenes": [{"index": 0, "index": 1, "file": "menu.json"}]})",
         "not valid JSON at line 1, column 26: duplicate key \"index\""},
    };
    for (const Case& c : cases) {
        Write("scenes/index.json", c.text);
        SceneIndex index;
        // Fresh for each case, so problems of an earlier one do not add to the count.
        std::vector<SceneProblem> problems;
        EXPECT_FALSE(index.Read(path, problems)) << c.line;
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_EQ(problems[0].Line(), path + ": " + c.line);
        // Contains, not ElementsAre: the validator looks at more than the scene list and may have
        // more to say.
        EXPECT_THAT(ValidateScenes(loader(), {}), ::testing::Contains(path + ": " + c.line));
    }
}

// The game and the validator read the scene list and prefabs through the same
// reader, so a link out of the content folder is refused alike by both.
TEST_F(SceneValidateTest, ContentLinkedFromOutsideTheContentFolderIsRefusedByGameAndValidator) {
    namespace fs = std::filesystem;
    // A second temporary folder, apart from the fixture's own, gives the links a target outside
    // the content folder.
    TempDir away;
    std::ofstream(away.path() + "/level.json") << R"({"objects": [{"name": "Away"}]})";
    std::ofstream(away.path() + "/crate.json") << R"({"object": {"name": "Crate"}})";
    fs::create_symlink(away.path() + "/level.json", Path("scenes/away.json"));
    fs::create_symlink(away.path() + "/crate.json", Path("prefabs/crate.json"));
    Write("scenes/home.json", R"({"objects": [{"name": "Home"}]})");
    fs::create_symlink(Path("scenes/home.json"), Path("scenes/also.json"));  // stays inside
    Write("scenes/crates.json", R"({"objects": [{"prefab": "crate", "name": "C"}]})");
    // Messages show resolved paths. The temporary folder may itself be reached through a link, so
    // the expected text is resolved the same way.
    const std::string outside = ", outside the content folder " + fs::canonical(Path("")).string();
    const std::string real = fs::canonical(away.path()).string();

    // Index 0 is a link too, but to a file within the folder, so the fault must lie in where a
    // link leads and not in its being a link.
    Write("scenes/index.json", R"({"scenes": [{"index": 0, "file": "also.json"},
        {"index": 1, "file": "away.json"}]})");
    const std::string entry = Path("scenes/index.json") +
                              ": /scenes/1/file: scene file 'away.json' resolves to " + real +
                              "/level.json" + outside;
    EXPECT_THAT(ValidateScenes(loader(), {}), ::testing::Contains(entry));
    // The game refuses the scene with the validator's own line, logged once, and nothing of it is
    // loaded.
    EXPECT_FALSE(loader().LoadIndex(world(), 1));
    EXPECT_EQ(Warnings(entry), 1);
    EXPECT_EQ(world().FindObject("Away"), nullptr);

    // Now the scene file is an ordinary one and the link is the prefab it uses, so the problem
    // moves from the list to /objects/0/prefab in the scene.
    Write("scenes/index.json", R"({"scenes": [{"index": 0, "file": "also.json"},
        {"index": 2, "file": "crates.json"}]})");
    const std::string prefab = Path("scenes/crates.json") +
                               ": /objects/0/prefab: prefab 'crate' resolves to " + real +
                               "/crate.json" + outside;
    EXPECT_THAT(ValidateScenes(loader(), {}), ::testing::Contains(prefab));
    EXPECT_FALSE(loader().LoadIndex(world(), 2));
    EXPECT_EQ(Warnings(prefab), 1);
    EXPECT_TRUE(loader().LoadIndex(world(), 0)) << "a link that stays inside is read";
    EXPECT_NE(world().FindObject("Home"), nullptr);
}

// settings.json is looked at even when no path is given, while prefs.json is checked only when it
// is named.
TEST_F(SceneValidateTest, SettingsAndPreferencesAreCheckedByName) {
    Write("scenes/index.json", R"({"scenes": []})");
    // The space after \x01 ends the escape, so the text starts with one control character, the
    // invalid byte reported at column 1.
    Write("settings.json", "\x01 not settings");
    Write("prefs.json",
          R"({"format": "gloam-prefs", "values": {"Level": {"int": 4}, "MusicVolume": "loud"}})");
    const std::string settings = Path("settings.json");
    const std::string bad = settings + ": not valid JSON at line 1, column 1: invalid literal";
    EXPECT_THAT(ValidateScenes(loader(), {}), ::testing::ElementsAre(bad));
    EXPECT_THAT(ValidateScenes(loader(), {settings, Path("prefs.json")}),
                ::testing::ElementsAre(bad, Path("prefs.json") +
                                                ": value \"MusicVolume\" is not {\"int\": n} or "
                                                "{\"float\": x}"));
    Write("settings.json", R"({"adsGameId": "1234567", "storeLink": "https://a.example/x"})");
    // The faulty prefs.json is still in the folder, yet the result is empty, because it was not
    // named.
    EXPECT_THAT(ValidateScenes(loader(), {}), ::testing::IsEmpty());
}

// Level and Secret hold ints, so a float is reported even when it is whole: 12.0 is read as 12.
// Side is stored as a float and passes without a line.
TEST_F(SceneValidateTest, PreferencesOfTheWrongKindAreReported) {
    Write("prefs.json", R"({"format": "gloam-prefs", "values": {"Level": {"float": 12.0},
        "Secret": {"float": 0.5}, "Side": {"float": 400}}})");
    std::vector<std::string> lines;
    ValidatePrefs(Path("prefs.json"), lines);
    EXPECT_THAT(
        lines,
        ::testing::ElementsAre(
            Path("prefs.json") + ": value \"Level\" is {\"float\":12.0}, but \"Level\" holds an "
                                 "int; it is read as {\"int\":12}",
            Path("prefs.json") +
                ": value \"Secret\" is {\"float\":0.5}, but \"Secret\" holds an int"));
}

// Uses the content in the repository, so a change to a scene there can fail this test without any
// change to the code.
TEST_F(SceneValidateTest, TheGamesScenesValidateAndLoad) {
    SceneLoader game;  // the repository's data directory
    EXPECT_THAT(ValidateScenes(game, {}), ::testing::IsEmpty());
    game.Install(world());
    SceneIndex index;
    std::vector<SceneProblem> problems;
    // Read a second time here to get the list of build indexes to go through; ASSERT stops the
    // test if it cannot be read.
    ASSERT_TRUE(index.Read(game.ScenesDir() + "/index.json", problems));
    ASSERT_NE(index.Find(0), nullptr);  // the main menu
    for (auto& [buildIndex, file] : index.scenes) {
        ASSERT_TRUE(world().LoadNow(buildIndex)) << file;
        // Lets scripts run for 30 frames, so that warnings raised during play count as well as
        // those of the load.
        Frames(30);
        EXPECT_EQ(Warnings(), 0) << file;
    }
}

// Keeps the format's documentation honest: the example is taken from the page as it stands and
// loaded.
TEST_F(SceneValidateTest, TheDocumentedExampleLoads) {
    std::string doc;
    ASSERT_TRUE(ReadTextFile(std::string(GLOAM_DATA_DIR) + "/../docs/scene-format.md", doc));
    // The search for the code block starts at this heading, so examples earlier on the page are
    // passed over. The 8 added below is the length of the opening fence with its line break, so
    // the text starts at the JSON itself.
    size_t section = doc.find("## A scene file");
    ASSERT_NE(section, std::string::npos);
    size_t start = doc.find("```json\n", section) + 8;
    std::string example = doc.substr(start, doc.find("```", start) - start);
    SceneLoader game;
    ScenePlan plan;
    std::vector<SceneProblem> problems;
    // Preparing first collects the problems in a list, which the loop prints one by one, so a
    // failure says what is wrong with the example.
    EXPECT_TRUE(game.PrepareText("example.json", example, plan, problems));
    for (auto& p : problems) ADD_FAILURE() << p.Line();
    EXPECT_TRUE(game.LoadText(world(), "example.json", example));
}

}  // namespace
}  // namespace gloam::testing
