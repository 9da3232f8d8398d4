// Where the game reads its content: a folder named with --content, a data
// folder beside the executable, or an installed prefix; never the source
// tree once one of those holds content.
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
