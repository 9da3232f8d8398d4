// Scene files: prefabs with overrides, references, bindings, broken files
// that leave the current scene in place, reloads and the scene list.
#include <gmock/gmock.h>

#include "engine/scene/writer.h"
#include "platform/animation.h"
#include "platform/level.h"
#include "platform/registry.h"
#include "support/scene_fixture.h"

namespace gloam::testing {
namespace {

// Loads small scenes through the loader with ProbeDoor, a script that counts its calls and holds
// references, and reads the results back from the live objects. Tests write prefabs or a scene
// list into the fixture's folder first, then load text or a build index, then look objects up by
// path. Failing loads are judged by the loader's list of problems, compared line by line with the
// expected text. The flag declared here is static, so it outlives scenes and tests, and a test
// that sets it has to clear it again.
struct ProbeDoorShared {
    static inline bool Unlocked = false;
};

// Fields start at values the tests can tell from loaded ones: speed is 1 here, 2 in the door
// prefab and 5 in an override, so the number shows which layer won.
class ProbeDoor : public Script, public ProbeDoorShared {
public:
    Ref<GameObject> Door;
    Ref<Animator> Message;
    Ref<BoxCollider> Col;
    std::vector<Ref<GameObject>> Hints;
    // Public and registered as a plain field, so scene files may set it; opened below is public in
    // C++ too, but its registration keeps level data out.
    float speed = 1.0f;
    int opened = 0;
    // Counts runs of creation, so a test can tell that it ran exactly once, and that a reload
    // built a new instance instead of running it again on the old one.
    void OnCreate() override { ++created; }
    void Open() { ++opened; }
    void SetLevel(float v) { level = v; }
    int created = 0;
    float level = 0;
};

// The strings are the names scene files use, so renaming one breaks the JSON in the tests below.
// Private makes "opened" known to the loader but refused in level data, which gives a different
// message from an unknown field. Handler names are what bindings such as "A:ProbeDoor.Open" look
// up; SetLevel takes a float, so a slider can call it, while Open takes nothing and suits a
// button.
GLOAM_SCRIPT(ProbeDoor) {
    c.Field("Door", &ProbeDoor::Door);
    c.Field("Message", &ProbeDoor::Message);
    c.Field("Col", &ProbeDoor::Col);
    c.Field("Hints", &ProbeDoor::Hints);
    c.Field("speed", &ProbeDoor::speed);
    c.Private("opened", &ProbeDoor::opened);
    c.Handler("Open", &ProbeDoor::Open);
    c.Handler("SetLevel", &ProbeDoor::SetLevel);
    c.Shared("Unlocked", &ProbeDoor::Unlocked);
}

class SceneLoaderTest : public SceneTest {};

// Two instances of one prefab, the first plain and the second overridden, show that overrides do
// not leak from one to the other and that relative paths start at the instance itself.
TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndResolveTheirOwnPaths) {
    // "." means the object that holds the script and "Leaf" its child, so in Door1 they become
    // Door1 and Door1/Leaf even though the prefab calls its root "Door".
    Write("prefabs/door.json", R"({"object": {
        "name": "Door", "tag": "Door",
        "components": {"zone": {"halfExtents": [1, 1, 1]}},
        "scripts": {"ProbeDoor": {"Door": ".", "Col": "Leaf", "speed": 2}},
        "children": [{"name": "Leaf", "position": [0.5, 0, 0],
                      "components": {"box_collider": {"halfExtents": [0.5, 1, 0.05]}}}]}})");
    // Door2 changes its root's script fields in "scripts" and its child through "overrides", keyed
    // by the child's path. "Hud/Message" and the hints name objects of the scene outside the
    // prefab.
    ASSERT_TRUE(LoadText(R"({"objects": [
        {"name": "Hud", "children": [{"name": "Message", "components": {"animator": {}}}]},
        {"prefab": "door", "name": "Door1", "position": [3, 0, 0]},
        {"prefab": "door", "name": "Door2", "position": [6, 0, 0],
         "scripts": {"ProbeDoor": {"speed": 5, "Message": "Hud/Message", "Hints": ["Door1", "Hud"]}},
         "overrides": {"Leaf": {"position": [0, 0, 1], "components": {"box_collider": {"body": true}}}}}]})"));
    auto& d1 = *Find("Door1").FindPtr<ProbeDoor>();
    auto& d2 = *Find("Door2").FindPtr<ProbeDoor>();
    EXPECT_EQ(d1.Door.TryGet(), &Find("Door1"));
    EXPECT_EQ(&d1.Col->Object(), &Find("Door1/Leaf"));
    EXPECT_FLOAT_EQ(d1.speed, 2);
    // The prefab sets no Message and Door1 adds none; only Door2's override does, so a set
    // reference here would mean the instances share data.
    EXPECT_FALSE(d1.Message.IsSet());
    EXPECT_FLOAT_EQ(d2.speed, 5);
    EXPECT_EQ(&d2.Message->Object(), &Find("Hud/Message"));
    ASSERT_EQ(d2.Hints.size(), 2u);
    EXPECT_EQ(d2.Hints[1].TryGet(), &Find("Hud"));
    // The override replaces the whole position: the prefab's x of 0.5 is gone, not added to the
    // new z of 1.
    EXPECT_EQ(Find("Door2/Leaf").LocalPosition(), (Vec3{0, 0, 1}));
    EXPECT_TRUE(Find("Door2/Leaf").FindPtr<BoxCollider>()->isBody);
    EXPECT_FALSE(Find("Door1/Leaf").FindPtr<BoxCollider>()->isBody);
    // A "zone" in the file is a BoxCollider with isZone set, which is why the same lookup finds
    // both zones and solid boxes.
    EXPECT_TRUE(Find("Door1").FindPtr<BoxCollider>()->isZone);
    // The instance renames the root but gives no tag, so the prefab's tag stays.
    EXPECT_EQ(Find("Door2").Tag(), "Door");
    EXPECT_EQ(d1.created, 1);  // loaded means ready: creation has run
}

// The button lists B, A, B: a repeated binding is kept as an entry of its own, so one press opens
// B twice and A once.
TEST_F(SceneLoaderTest, ButtonsAndSlidersCallTheirBindingsInOrder) {
    ASSERT_TRUE(LoadText(R"({"objects": [
        {"name": "A", "scripts": {"ProbeDoor": {}}},
        {"name": "B", "scripts": {"ProbeDoor": {}}},
        {"name": "Panel", "components": {
            "button": {"onPress": ["B:ProbeDoor.Open", "A:ProbeDoor.Open", "B:ProbeDoor.Open"]},
            "slider": {"range": [0, 10], "value": 3, "onValueChanged": ["A:ProbeDoor.SetLevel"]}}}]})"));
    Button& b = *Find("Panel").FindPtr<Button>();
    ASSERT_EQ(b.Bindings().size(), 3u);
    // The call counts alone would be the same in another order; the label in the middle slot is
    // what pins the order of the file.
    EXPECT_EQ(b.Bindings()[1].label, "A:ProbeDoor.Open");
    Press(b);
    Frame();
    EXPECT_EQ(Find("A").FindPtr<ProbeDoor>()->opened, 1);
    EXPECT_EQ(Find("B").FindPtr<ProbeDoor>()->opened, 2);
    Slider& s = *Find("Panel").FindPtr<Slider>();
    EXPECT_FLOAT_EQ(s.Value(), 3);
    // No frame runs between this and the check, so the handler must have been called before
    // SetValue returns. 7 lies within the range of 0 to 10.
    s.SetValue(7);
    EXPECT_FLOAT_EQ(Find("A").FindPtr<ProbeDoor>()->level, 7);
}

// Checks the two stages of loading apart. The first text has both shape faults and a bad
// reference, and the reference "Door3" must go unmentioned; the second has a sound shape, so its
// references are resolved and reported.
TEST_F(SceneLoaderTest, ReportsEveryProblemOfAFileAtOnce) {
    EXPECT_FALSE(LoadText(R"({"objects": [
        {"name": "A", "scripts": {"ProbeDoor": {"Door": "Door3", "speed": true}}},
        {"name": "B", "components": {"lamp": {}}}]})",
                          "level.json"));
    std::vector<std::string> lines;
    for (auto& p : loader().LastProblems()) lines.push_back(p.Line());
    // Shape problems first; references are checked once the shape is sound.
    EXPECT_THAT(
        lines,
        ::testing::ElementsAre(
            "level.json: /objects/0/scripts/ProbeDoor/speed: expected a number, got a boolean",
            "level.json: /objects/1/components/lamp: unknown component kind 'lamp'"));
    // "A" resolves and is not reported. "B/C" fails at its second step, so the message names C as
    // missing and B as the place searched, with index 1 in the pointer.
    EXPECT_FALSE(LoadText(R"({"objects": [
        {"name": "A", "scripts": {"ProbeDoor": {"Door": "Door3", "Hints": ["A", "B/C"]}}},
        {"name": "B"}]})",
                          "level.json"));
    lines.clear();
    for (auto& p : loader().LastProblems()) lines.push_back(p.Line());
    EXPECT_THAT(
        lines,
        ::testing::ElementsAre(
            "level.json: /objects/0/scripts/ProbeDoor/Door: no object named 'Door3'",
            "level.json: /objects/0/scripts/ProbeDoor/Hints/1: no object named 'C' under 'B'"));
}

// Instance state must start over on a reload while static state stays. Build indexes 0 and 4 leave
// a gap, so a lookup by position in the list would fail.
TEST_F(SceneLoaderTest, LoadingASceneAgainGivesFreshInstancesAndKeepsSharedFlags) {
    Write("scenes/index.json",
          R"({"scenes": [{"index": 0, "file": "menu.json"}, {"index": 4, "file": "level.json"}]})");
    Write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
    Write("scenes/level.json",
          R"({"objects": [{"name": "Gate", "scripts": {"ProbeDoor": {"speed": 3}}}]})");
    // Connects the world to this loader; LoadNow and LoadScene below go by build index and need
    // the scene list it reads.
    loader().Install(world());
    ASSERT_TRUE(world().LoadNow(4));
    EXPECT_EQ(ActiveScene().buildIndex, 4);
    ProbeDoor* first = world().FindObject("Gate")->FindPtr<ProbeDoor>();
    // Both values differ from what a fresh load gives (0 for opened, 3 for speed), so a reused
    // instance would be noticed.
    first->opened = 5;
    first->speed = 9;
    ProbeDoor::Unlocked = true;
    // The raw pointer must not be used after the reload. The Ref can still be asked whether its
    // target is alive.
    Ref<ProbeDoor> old(first);
    LoadScene(4);  // from a script: at the end of the frame
    Frame();
    ProbeDoor* second = world().FindObject("Gate")->FindPtr<ProbeDoor>();
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(second->opened, 0);
    EXPECT_FLOAT_EQ(second->speed, 3);
    EXPECT_EQ(second->created, 1);
    EXPECT_TRUE(ProbeDoor::Unlocked);
    // Static, so without this the flag would still be set for whatever test runs next in the same
    // process.
    ProbeDoor::Unlocked = false;
    LoadScene(0);
    Frame();
    EXPECT_NE(world().FindObject("Menu"), nullptr);
    EXPECT_EQ(world().FindObject("Gate"), nullptr);
    EXPECT_EQ(ActiveScene().buildIndex, 0);
    LoadScene(7);  // not in the list: the menu stays
    Frame();
    EXPECT_NE(world().FindObject("Menu"), nullptr);
    EXPECT_EQ(ActiveScene().buildIndex, 0);
    EXPECT_EQ(Warnings("no scene has build index 7"), 1);
}

// The 100 nested objects use 202 levels of JSON: two for the outer object and its array, then two
// for each object. That stays under the reader's limit of 256, so the limit of 64 objects is the
// one being tested.
TEST_F(SceneLoaderTest, ObjectsNestedTooDeeplyAreAProblemNotACrash) {
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 100; ++i) deep += R"({"name": "N", "children": [)";
    for (int i = 0; i < 100; ++i) deep += "]}";
    deep += "]}";
    EXPECT_FALSE(LoadText(deep, "deep.json"));
    // One problem for the whole chain, not one for each of the levels past the 64th.
    ASSERT_EQ(loader().LastProblems().size(), 1u);
    EXPECT_EQ(loader().LastProblems()[0].what, "objects nest deeper than 64 levels");
}

// Crate names its child "props/lid" although both files sit in the same folder: prefab names count
// from the prefabs folder, not from the file that uses them. The nested lid keeps its own name,
// hence "C1/Lid".
TEST_F(SceneLoaderTest, PrefabsInFoldersAreNamedByTheirPath) {
    std::filesystem::create_directories(Path("prefabs/props"));
    Write("prefabs/props/crate.json", R"({"object": {"name": "Crate",
        "components": {"box_collider": {"halfExtents": [0.4, 0.4, 0.4]}},
        "children": [{"prefab": "props/lid"}]}})");
    Write("prefabs/props/lid.json", R"({"object": {"name": "Lid"}})");
    ASSERT_TRUE(LoadText(R"({"objects": [{"prefab": "props/crate", "name": "C1"}]})"));
    EXPECT_EQ(Find("C1/Lid").Name(), "Lid");
}

// One row of the table. Each scene has a single fault, as the test accepts exactly one line; the
// name in "what" becomes part of the test's name and must stay unique once its punctuation is
// replaced.
struct BrokenCase {
    const char* what;
    const char* scene;
    const char* message;  // the one line expected, after "<file>: "
};

class BrokenFileTest : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

// A failed load must change nothing. An object named Kept is loaded first and has to be the sole
// object left afterwards, while the broken scenes call theirs New.
TEST_P(BrokenFileTest, GivesItsMessageAndKeepsTheCurrentScene) {
    Write("prefabs/loop_a.json",
          R"({"object": {"name": "A", "children": [{"prefab": "loop_b"}]}})");
    Write("prefabs/loop_b.json",
          R"({"object": {"name": "B", "children": [{"prefab": "loop_a"}]}})");
    Write("prefabs/deep.json",
          "{\"object\":\n" + std::string(300, '[') + std::string(300, ']') + "}");
    ASSERT_TRUE(LoadText(R"({"objects": [{"name": "Kept", "scripts": {"ProbeDoor": {}}}]})"));
    Frame();
    EXPECT_FALSE(LoadText(GetParam().scene, "broken.json"));
    std::vector<std::string> lines;
    for (auto& p : loader().LastProblems()) lines.push_back(p.Line());
    std::string expected = GetParam().message;
    // Problems inside a prefab name that file by its full path, others the name given to LoadText.
    // A message that starts with "prefabs/" is therefore turned into a path in the fixture's
    // folder.
    if (expected.rfind("prefabs/", 0) == 0)
        expected = Path(expected);
    else
        expected = "broken.json: " + expected;
    EXPECT_THAT(lines, ::testing::ElementsAre(expected));
    // The same line must also have been logged, and once only.
    EXPECT_EQ(Warnings(expected), 1);
    EXPECT_NE(world().FindObject("Kept"), nullptr);
    EXPECT_EQ(world().FindObject("New"), nullptr);
    // Catches leftovers of a half-built scene under names other than New.
    EXPECT_EQ(world().Objects().size(), 1u);
}

// A name nested 100,000 deep once took the reader down with the stack.
const std::string kDeepName =
    R"({"name": )" + std::string(100000, '[') + std::string(100000, ']') + "}";

// Must come after kDeepName, whose characters one row points to: objects in a file are initialised
// in order of definition. Columns count from 1. In kDeepName the brackets start at column 10,
// after nine characters, and the object is level 1, so the 256th bracket, at column 265, is the
// first to open level 257. For a duplicate key the column is that of the second key's opening
// quote.
const BrokenCase kBroken[] = {
    {"bad JSON", R"({"objects": [{"name": "New",]})",
     "not valid JSON at line 1, column 29: unexpected ']'"},
    {"cut short", R"({"objects": [)",
     "not valid JSON at line 1, column 14: unexpected end of input"},
    {"nested too deep", kDeepName.c_str(),
     "not valid JSON at line 1, column 265: nested deeper than 256"},
    {"nested too deep in a prefab", R"({"objects": [{"prefab": "deep", "name": "New"}]})",
     "prefabs/deep.json: not valid JSON at line 2, column 256: nested deeper than 256"},
    {"unknown class", R"({"objects": [{"name": "New", "scripts": {"Nope": {}}}]})",
     "/objects/0/scripts/Nope: unknown script class 'Nope'"},
    {"unknown field", R"({"objects": [{"name": "New", "scripts": {"ProbeDoor": {"Dor": "New"}}}]})",
     "/objects/0/scripts/ProbeDoor/Dor: unknown field 'Dor' of class 'ProbeDoor'"},
    {"unknown component field",
     R"({"objects": [{"name": "New", "components": {"light": {"colour": [1, 1, 1], "glow": 1}}}]})",
     "/objects/0/components/light/glow: unknown field 'glow' of component kind 'light'"},
    {"wrong kind", R"({"objects": [{"name": "New", "scripts": {"ProbeDoor": {"speed": "fast"}}}]})",
     "/objects/0/scripts/ProbeDoor/speed: expected a number, got a string"},
    {"wrong enum",
     R"({"objects": [{"name": "New", "components": {"mesh": {"pattern": "Marble"}}}]})",
     "/objects/0/components/mesh/pattern: 'Marble' is not one of None, Brick, Wood, Plaster, "
     "Stone, Checker"},
    {"reference to nothing",
     R"({"objects": [{"name": "New", "scripts": {"ProbeDoor": {"Door": "Door3"}}}]})",
     "/objects/0/scripts/ProbeDoor/Door: no object named 'Door3'"},
    {"reference to a missing component",
     R"({"objects": [{"name": "New", "scripts": {"ProbeDoor": {"Message": "New"}}}]})",
     "/objects/0/scripts/ProbeDoor/Message: 'New' has no component 'animator'"},
    {"duplicate names on a path",
     R"({"objects": [{"name": "New", "children": [{"name": "C"}, {"name": "C"}]}]})",
     "/objects/0/children/1: duplicate name 'C' at 'New/C'"},
    {"prefab cycle", R"({"objects": [{"prefab": "loop_a", "name": "New"}]})",
     "prefabs/loop_b.json: /object/children/0/prefab: prefab cycle: loop_a -> loop_b -> loop_a"},
    {"missing prefab", R"({"objects": [{"prefab": "nothing", "name": "New"}]})",
     "/objects/0/prefab: no prefab named 'nothing'"},
    {"prefab name leaving the folder", R"({"objects": [{"prefab": "../scenes/x", "name": "New"}]})",
     "/objects/0/prefab: '../scenes/x' is not a prefab name (letters, digits, '_' and '-', folders "
     "split by '/')"},
    {"prefab name from the root", R"({"objects": [{"prefab": "/props/x", "name": "New"}]})",
     "/objects/0/prefab: '/props/x' is not a prefab name (letters, digits, '_' and '-', folders "
     "split by '/')"},
    {"binding to a missing handler",
     R"({"objects": [{"name": "New", "scripts": {"ProbeDoor": {}}, "components": {"button": {"onPress": ["New:ProbeDoor.Close"]}}}]})",
     "/objects/0/components/button/onPress/0: class 'ProbeDoor' has no handler 'Close'"},
    {"slider bound to a handler without a value",
     R"({"objects": [{"name": "New", "scripts": {"ProbeDoor": {}}, "components": {"slider": {"onValueChanged": ["New:ProbeDoor.Open"]}}}]})",
     "/objects/0/components/slider/onValueChanged/0: handler 'ProbeDoor.Open' takes no value; a "
     "slider needs a "
     "handler of one number"},
    {"clip track on a missing child",
     R"({"objects": [{"name": "New", "components": {"clip_player": {"clips": [{"name": "Scene", "tracks": [{"path": "Leaf", "property": "rotation", "keys": []}]}]}}}]})",
     "/objects/0/components/clip_player/clips/0/tracks/0/path: no object named 'Leaf' under 'New'"},
    {"key given twice", R"({"objects": [], "objects": [{"name": "New"}]})",
     "not valid JSON at line 1, column 17: duplicate key \"objects\""},
    {"name with a control character", R"({"objects": [{"name": "Ne\u0000w"}]})",
     "/objects/0/name: a name cannot hold control characters"},
    {"private field", R"({"objects": [{"name": "New", "scripts": {"ProbeDoor": {"opened": 3}}}]})",
     "/objects/0/scripts/ProbeDoor/opened: field 'opened' of class 'ProbeDoor' is not set by level "
     "data"},
};

// GoogleTest wants unique names without spaces or punctuation, so "bad JSON" becomes "bad_JSON".
// The cast to unsigned char matters because isalnum is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFileTest, ::testing::ValuesIn(kBroken), [](const auto& info) {
    std::string n = info.param.what;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
}  // namespace gloam::testing
