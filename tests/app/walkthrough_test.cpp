// The walkthrough bot on the shipped data and on broken copies of it.
#include "walkthrough/walkthrough.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/world.h"
#include "stage.h"
#include "support/world_fixture.h"
#include "walkthrough/check.h"
#include "walkthrough/session.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped content to break.
class ContentCopy {
public:
    // The target folder already exists, so the copy puts the contents of the data folder directly
    // in it and names such as "scenes/level1.json" hold under path(). Each test breaks its own
    // copy, and the shipped files stay as they are.
    ContentCopy() { fs::copy(GLOAM_DATA_DIR, dir_.path(), fs::copy_options::recursive); }
    const std::string& path() const { return dir_.path(); }
    // A missing or malformed file makes the parse throw, so a test can't go on with an empty
    // document.
    json Read(const std::string& rel) const {
        std::ifstream in(path() + "/" + rel);
        return json::parse(in);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // caller loads it. The folder it goes into must exist already.
    void Write(const std::string& rel, const json& j) const {
        std::ofstream(path() + "/" + rel) << j.dump(2);
    }

private:
    TempDir dir_;
};

// Loads one scene of a content folder and plays its walkthrough; an empty result means that the
// walk finished, otherwise the text says why not. The stage and the walkthrough's path must come
// from the same folder, or a broken copy would be played with other content. The file name also
// serves as the label in failure texts, as in "level1.json, step 3".
std::optional<std::string> PlayScene(const std::string& content, int index,
                                     const std::string& file) {
    StageOptions o;
    o.content = content;
    Stage stage(o);
    if (!stage.world().LoadNow(index)) return "scene did not load";
    return walkthrough::PlayOn(stage, walkthrough::WalkthroughPath(content, file), file);
}

TEST(WalkthroughBot, PlaysLevelOneThroughTheControlsIntoLevelTwo) {
    StageOptions o;
    Stage stage(o);
    ASSERT_TRUE(stage.world().LoadNow(1));
    auto failed =
        walkthrough::PlayOn(stage, walkthrough::WalkthroughPath("", "level1.json"), "level1");
    // The streamed text is evaluated only when the expectation fails, which is when there is a
    // value to dereference.
    EXPECT_FALSE(failed) << *failed;
    // The stage started at build index 1, so 2 shows that the walk went through the exit and the
    // next level became active.
    EXPECT_EQ(stage.world().activeBuildIndex(), 2);
    EXPECT_EQ(stage.world().log().CountWarnings(), 0);
}

TEST(WalkthroughBot, AKeyOutOfReachFailsAtThePressNamingTheStepAndWhereThePlayerStood) {
    ContentCopy copy;
    json level = copy.Read("scenes/level1.json");
    // Objects without a name give "" here and are passed over. Only the zone's centre changes, so
    // the walkthrough still names things that exist and fails in play at the press, not earlier
    // when it is read.
    for (json& o : level["objects"])
        if (o.value("name", "") == "KeyPickup") o["components"]["zone"]["center"] = {0, 30, 0};
    copy.Write("scenes/level1.json", level);
    auto failed = PlayScene(copy.path(), 1, "level1.json");
    ASSERT_TRUE(failed);
    // The message is checked in three pieces because the position and the heading between "at ("
    // and " degrees (" are left open.
    EXPECT_NE(failed->find("level1.json, step 3 (press handler TakeKey.OnButtonPress)"),
              std::string::npos)
        << *failed;
    EXPECT_NE(failed->find("no prompt bound to TakeKey.OnButtonPress shown after 10.0 s at ("),
              std::string::npos)
        << *failed;
    EXPECT_NE(failed->find(" degrees (the matching button is hidden)"), std::string::npos)
        << *failed;
}

// For review: --render writes one picture of the game per finished step.
TEST(WalkthroughBot, RenderingWritesOnePicturePerStep) {
    TempDir pictures;
    StageOptions o;
    o.renderDir = pictures.path();
    Stage stage(o);
    ASSERT_TRUE(stage.world().LoadNow(1));
    // One frame is run before the probe picture, which shows whether this machine can render at
    // all. Without a renderer the test is skipped rather than failed.
    stage.Frame(1.0f / 60);
    if (!stage.Picture(pictures.path() + "/probe.ppm"))
        GTEST_SKIP() << "no renderer on this machine";
    // The probe must go, as the number of files in the folder is later compared with the number of
    // steps.
    fs::remove(pictures.path() + "/probe.ppm");
    std::string file = walkthrough::WalkthroughPath("", "level1.json");
    std::vector<walkthrough::Problem> problems;
    // Parsed here only to learn how many steps there are; PlayOn is given the path, not this
    // result.
    auto w = walkthrough::Read(file, problems);
    ASSERT_TRUE(w);
    auto failed = walkthrough::PlayOn(stage, file, "level1");
    ASSERT_FALSE(failed) << *failed;
    size_t steps = w->steps.size(), lit = 0;
    std::set<std::string> kinds;
    for (size_t i = 1; i <= steps; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/level1_step%02zu.ppm", i);
        std::ifstream in(pictures.path() + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::string magic;
        int wpx = 0, hpx = 0, max = 0;
        in >> magic >> wpx >> hpx >> max;
        // One whitespace byte separates a P6 header from its pixels, and >> leaves it unread.
        // Without this get() every sample would be shifted by one byte.
        in.get();
        ASSERT_EQ(magic, "P6") << name;
        // Three bytes a pixel. The sizes are widened before they are multiplied, so the product
        // isn't computed as an int.
        std::vector<char> rgb(size_t(wpx) * size_t(hpx) * 3);
        in.read(rgb.data(), std::streamsize(rgb.size()));
        ASSERT_EQ(size_t(in.gcount()), rgb.size()) << name << " is cut short";
        size_t bright = 0;
        // Plain char may be signed: a sample of 200 would then read as -56 and count as dark
        // without the cast.
        for (char c : rgb) bright += static_cast<unsigned char>(c) > 40;
        // A picture counts as lit when more than a twentieth of its colour samples exceed 40. At
        // 1280 by 720 that is more than 138240 of 2764800 samples.
        lit += bright > rgb.size() / 20;
        // The set holds whole pictures, so its size is the number of different ones.
        kinds.insert(std::string(rgb.begin(), rgb.end()));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(pictures.path()), fs::directory_iterator()),
              std::ptrdiff_t(steps));
    EXPECT_EQ(lit, steps) << "a picture is dark";
    // Neighbouring steps may look the same, so only more than half must differ: with 13 steps, at
    // least 7 different pictures.
    EXPECT_GT(kinds.size(), steps / 2) << "the pictures do not follow the walk";
}

TEST(WalkthroughBot, AWallInTheWayStopsTheWalkAsBlocked) {
    ContentCopy copy;
    json level = copy.Read("scenes/level1.json");
    // The doorway bricked up: the door opens onto a wall.
    level["objects"].push_back({{"prefab", "wall"},
                                {"name", "Bricks"},
                                {"position", {0, 1.5, -4.6}},
                                {"scale", {1.4, 3.0, 0.2}}});
    copy.Write("scenes/level1.json", level);
    auto failed = PlayScene(copy.path(), 1, "level1.json");
    ASSERT_TRUE(failed);
    // The step's goal at z = -6 lies beyond the bricks at z = -4.6. The text must say "blocked
    // at", so giving up for another reason doesn't pass; the place itself is left open.
    EXPECT_NE(
        failed->find(
            "step 12 (go (0.0, -6.0): through the doorway): did not reach (0.0, -6.0): blocked at"),
        std::string::npos)
        << *failed;
}

// Pointers count steps from 0, so a fault in the second step is at /steps/1. Text that can't be
// parsed has no place in a document and is reported at "/", with the column in the message. The
// columns follow from the text: `{"steps": [` has 11 characters, so its end is column 12. In the
// nested case the brackets start at column 11, and with the outer object as the first level, the
// 256th bracket, at column 266, is level 257.
TEST(WalkthroughFile, ProblemsNameTheFileAndThePointer) {
    struct Case {
        std::string text;
        const char* pointer;
        const char* says;
    } cases[] = {
        {R"({"steps": []})", "/steps", "at least one step"},
        {R"({"steps": [{"go": [1]}]})", "/steps/0/go", "a point [x, z]"},
        {R"({"steps": [{"go": [1, 2], "press": {"caption": "x"}}]})", "/steps/0", "does one thing"},
        {R"({"steps": [{"wait": 1}, {"jump": true}]})", "/steps/1", "needs one of"},
        {R"({"steps": [{"press": {"handler": "NoDot"}}]})", "/steps/0/press/handler",
         "Class.Handler"},
        {R"({"steps": [{"expect": {"flag": "TakeKey.Key"}}]})", "/steps/0/expect", "needs 'is'"},
        {R"({"steps": [{"expect": {"all": [{"shown": "A"}, {"colour": 1}]}}]})",
         "/steps/0/expect/all/1", "unknown condition"},
        {R"({"steps": [{"key": "Q"}]})", "/steps/0/key", "unknown key"},
        {R"({"steps": [{"wait": 2, "timeout": -1}]})", "/steps/0/timeout", "seconds"},
        {R"({"steps": [{"expect": {"scene": 1}, "timeout": 3}]})", "/steps/0/timeout", "at once"},
        {R"({"stepz": []})", "/stepz", "unknown key"},
        {R"({"steps": [)", "/", "not valid JSON at line 1, column 12: unexpected end of input"},
        {"{\"steps\": " + std::string(300, '[') + std::string(300, ']') + "}", "/",
         "not valid JSON at line 1, column 266: nested deeper than 256"},
        // Read as an int, these once passed as build index 1 and as -1.
        {R"({"steps": [{"expect": {"scene": 4294967297}}]})", "/steps/0/expect/scene",
         "build index from 0 to 2147483647"},
        {R"({"steps": [{"expect": {"scene": 18446744073709551615}}]})", "/steps/0/expect/scene",
         "build index from 0 to 2147483647"},
        {R"({"steps": [{"wait": 1, "wait": 2}]})", "/",
         "not valid JSON at line 1, column 24: duplicate key \"wait\""},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so the first entry belongs to this text. Later entries
        // aren't checked.
        std::vector<walkthrough::Problem> problems;
        EXPECT_FALSE(walkthrough::Parse("w.json", c.text, problems)) << c.text;
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_EQ(problems[0].file, "w.json");
        EXPECT_EQ(problems[0].pointer, c.pointer) << c.text;
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos)
            << c.text << ": " << problems[0].message;
    }
}

TEST(WalkthroughCheck, ShippedWalkthroughsNameOnlyWhatTheScenesHave) {
    auto r = walkthrough::CheckWalkthroughs(GLOAM_DATA_DIR);
    // Each error becomes a failure of its own, so one run lists them all. Warnings don't fail this
    // test.
    for (const std::string& e : r.errors) ADD_FAILURE() << e;
}

// The two handler cases differ: the misspelt one is not known as a handler, while
// Lever.OnButtonPress is refused because no button in level1.json is bound to it.
TEST(WalkthroughCheck, MissingObjectsHandlersAndScenesAreRejectedWithTheirPointer) {
    struct Case {
        json step;
        const char* pointer;
        const char* says;
    } cases[] = {
        {{{"face", "NoSuchThing"}}, "/steps/0/face", "no object NoSuchThing in level1.json"},
        {{{"press", {{"handler", "OpenDoor.OnButtonPres"}}}},
         "/steps/0/press/handler",
         "no handler OpenDoor.OnButtonPres"},
        {{{"press", {{"handler", "Lever.OnButtonPress"}}}},
         "/steps/0/press/handler",
         "no button bound to Lever.OnButtonPress in level1.json"},
        {{{"press", {{"caption", "Open the window"}}}},
         "/steps/0/press/caption",
         "no button captioned"},
        {{{"wait", {{"until", {{"scene", 40}}}}}},
         "/steps/0/wait/until/scene",
         "no scene at build index 40"},
        {{{"expect", {{"shown", "HUD/NoPrompt"}}}},
         "/steps/0/expect/shown",
         "no object HUD/NoPrompt"},
        {{{"expect", {{"flag", "TakeKey.Hammer"}, {"is", true}}}},
         "/steps/0/expect/flag",
         "no shared flag"},
    };
    for (const Case& c : cases) {
        ContentCopy copy;
        // The inner braces make an array of one step, which is why the expected pointers begin
        // with /steps/0.
        copy.Write("walkthroughs/level1.json", {{"steps", {c.step}}});
        auto r = walkthrough::CheckWalkthroughs(copy.path());
        // The rest of the copy is as shipped, so the replaced walkthrough must account for the
        // single error. Stopping here also guards the access to errors[0].
        ASSERT_EQ(r.errors.size(), 1u) << c.step.dump();
        EXPECT_NE(
            r.errors[0].find("walkthroughs/level1.json: " + std::string(c.pointer) + ": " + c.says),
            std::string::npos)
            << r.errors[0];
    }
}

TEST(WalkthroughCheck, AWalkthroughLinkedFromOutsideTheContentIsRefusedByCheckAndPlay) {
    ContentCopy copy;
    TempDir away;
    const std::string walk = copy.path() + "/walkthroughs/level1.json";
    // The file outside has the same contents as the one it replaces, so only where the link leads
    // can cause the refusal. The original must be removed first, since a link can't be created
    // over an existing file.
    fs::copy_file(walk, away.path() + "/level1.json");
    fs::remove(walk);
    fs::create_symlink(away.path() + "/level1.json", walk);
    // The message starts with the path as it was named, but gives both resolved places in
    // canonical form, because the temporary folder may itself be reached through a link.
    const std::string says = walk + ": /: resolves to " + fs::canonical(away.path()).string() +
                             "/level1.json, outside the content folder " +
                             fs::canonical(copy.path()).string();
    auto r = walkthrough::CheckWalkthroughs(copy.path());
    EXPECT_THAT(r.errors, ::testing::ElementsAre(says));
    // Playing must refuse the file for the same reason as the check, though its message may have
    // more text around it.
    auto failed = PlayScene(copy.path(), 1, "level1.json");
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find(says), std::string::npos) << *failed;
}

TEST(WalkthroughCheck, APlayableSceneWithoutAWalkthroughIsWarnedAbout) {
    ContentCopy copy;
    fs::remove(copy.path() + "/walkthroughs/level2.json");
    auto r = walkthrough::CheckWalkthroughs(copy.path());
    // A missing walkthrough alone must not be an error, only a warning.
    EXPECT_TRUE(r.errors.empty());
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_NE(r.warnings[0].find("scenes/level2.json has no walkthrough"), std::string::npos);
}

}  // namespace
}  // namespace gloam::testing
