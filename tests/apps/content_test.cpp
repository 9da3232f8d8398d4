// Where the game reads its content: a folder named with --content, a data
// folder beside the executable, or an installed prefix; never the source
// tree once one of those holds content.
#include "engine/services/content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/reader.h"
#include "support/child_process.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

// A copy of the game's data whose scene list also holds build index 99,
// which the source tree's lacks: a run that starts there shows which it read.
void CopyContent(const std::string& to) {
    fs::create_directories(to);
    fs::copy(GLOAM_DATA_DIR, to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string index;
    ASSERT_TRUE(ReadTextFile(to + "/scenes/index.json", index));
    size_t open = index.find('[');
    ASSERT_NE(open, std::string::npos);
    index.insert(open + 1, R"({"index": 99, "file": "level1.json"}, )");
    std::ofstream(to + "/scenes/index.json", std::ios::trunc) << index;
}

const char* kMissing = "scene 99 could not be loaded";

TEST(ContentDir, ACopyNamedWithContentIsValidatedAndPlayed) {
    TempDir dir;
    const std::string d = dir.path();
    CopyContent(d + "/copy");
    const std::string exe = GLOAM_GLOAM_EXE;
    Outcome valid = RunCommand(exe + " validate --content " + d + "/copy", d);
    EXPECT_EQ(valid.status, 0) << valid.text;
    Outcome played =
        RunCommand(exe + " --content " + d + "/copy --headless --scene 99 --frames 30 " +
                       "--data-dir " + d + "/player",
                   d);
    EXPECT_EQ(played.status, 0) << played.text;
    EXPECT_EQ(played.text.find(kMissing), std::string::npos) << played.text;
    EXPECT_NE(played.text.find("ran 30 frames"), std::string::npos) << played.text;
    // Without the flag the build's own content is read, which lacks the scene.
    Outcome own =
        RunCommand(exe + " --headless --scene 99 --frames 1 --data-dir " + d + "/player", d);
    EXPECT_NE(own.text.find(kMissing), std::string::npos) << own.text;
    // A broken copy is reported as the copy's.
    std::ofstream(d + "/copy/scenes/level1.json", std::ios::trunc) << "{";
    Outcome broken = RunCommand(exe + " validate --content " + d + "/copy", d);
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.text.find(d + "/copy/scenes/level1.json"), std::string::npos) << broken.text;
}

// Links are followed before a content file is read: only what stays inside counts.
TEST(ContentDir, FilesAreInsideOnlyWhereTheirLinksLead) {
    TempDir dir;
    const std::string d = fs::canonical(dir.path()).string();
    fs::create_directories(d + "/content/scenes");
    fs::create_directories(d + "/away");
    std::ofstream(d + "/content/scenes/a.json") << "{}";
    std::ofstream(d + "/away/b.json") << "{}";
    fs::create_symlink(d + "/content/scenes/a.json", d + "/content/scenes/in.json");
    fs::create_symlink(d + "/away/b.json", d + "/content/scenes/out.json");
    fs::create_symlink(d + "/away", d + "/content/scenes/folder");
    fs::create_symlink(d + "/content", d + "/linked");  // the folder itself through a link
    const std::string out = ", outside the content folder " + d + "/content";
    struct Case {
        std::string root, path, says;  // says: empty when the file may be read
    } cases[] = {
        {d + "/content", d + "/content/scenes/a.json", ""},
        {d + "/content", d + "/content/scenes/in.json", ""},
        {d + "/content", d + "/content/scenes/missing.json", ""},
        {d + "/content/", d + "/content//./scenes/a.json", ""},
        {d + "/content", d + "/content/scenes/out.json", "resolves to " + d + "/away/b.json" + out},
        {d + "/content", d + "/content/scenes/folder/b.json",
         "resolves to " + d + "/away/b.json" + out},
        {d + "/content", d + "/content/scenes/folder/../away/b.json",
         "resolves to " + d + "/away/b.json" + out},
        {d + "/linked", d + "/linked/scenes/a.json", ""},
        {d + "/linked", d + "/linked/scenes/out.json", "resolves to " + d + "/away/b.json" + out},
        {d + "/content", d + "/away/b.json", ""},  // named from outside: not the content's file
    };
    for (const Case& c : cases) EXPECT_EQ(ContentRoot(c.root).Outside(c.path), c.says) << c.path;
}

TEST(ContentDir, AWalkthroughOfACopyReadsTheCopysSettings) {
    TempDir dir;
    const std::string d = dir.path();
    CopyContent(d + "/copy");
    std::ofstream(d + "/copy/settings.json", std::ios::trunc) << "not settings";
    Outcome walked = RunCommand(
        std::string(GLOAM_GLOAM_EXE) + " walkthrough level1 --content " + d + "/copy --log", d);
    EXPECT_EQ(walked.status, 0) << walked.text;
    EXPECT_NE(walked.text.find("SETTINGS: " + d + "/copy/settings.json: not valid JSON"),
              std::string::npos)
        << walked.text;
    Outcome missing = RunCommand(
        std::string(GLOAM_GLOAM_EXE) + " walkthrough level1 --content " + d + "/none", d);
    EXPECT_EQ(missing.status, 2) << missing.text;
}

TEST(ContentDir, AMovedOrInstalledGameReadsTheContentBesideIt) {
    TempDir dir;
    const std::string d = dir.path();
    // Installed under a prefix: games/gloam, share/games/gloam/{data,sounds}.
    Outcome install = RunCommand(std::string(GLOAM_CMAKE_COMMAND) + " --install " +
                                     GLOAM_TEST_BINARY_DIR + " --prefix " + d + "/prefix",
                                 d);
    ASSERT_EQ(install.status, 0) << install.text;
    ASSERT_TRUE(fs::exists(d + "/prefix/share/games/gloam/data/scenes/index.json"));
    EXPECT_FALSE(fs::is_empty(d + "/prefix/share/games/gloam/sounds"));
    CopyContent(d + "/prefix/share/games/gloam/data");
    // Moved: the executable with a data folder beside it.
    fs::create_directories(d + "/moved");
    fs::copy_file(GLOAM_GLOAM_EXE, d + "/moved/gloam");
    CopyContent(d + "/moved/data");
    for (const std::string& exe : {d + "/prefix/games/gloam", d + "/moved/gloam"}) {
        Outcome r =
            RunCommand(exe + " --headless --scene 99 --frames 5 --data-dir " + d + "/player", d);
        EXPECT_EQ(r.status, 0) << exe << "\n" << r.text;
        EXPECT_EQ(r.text.find(kMissing), std::string::npos) << exe << "\n" << r.text;
    }
    Outcome valid = RunCommand(d + "/prefix/games/gloam validate", d);
    EXPECT_EQ(valid.status, 0) << valid.text;
}

}  // namespace
}  // namespace gloam::testing
