// What a newcomer types first: the version, and the map of a level in a copy
// of the content, named with --content as every command names it.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/reader.h"
#include "support/child_process.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

TEST(Commands, VersionIsTheProjectsVersion) {
    TempDir dir;
    Outcome r = RunGloam("--version", dir.path());
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.text, std::string("gloam ") + GLOAM_PROJECT_VERSION + "\n");
}

TEST(Commands, MapReadsTheContentNamedWithContent) {
    TempDir dir;
    const std::string d = dir.path();
    fs::copy(GLOAM_DATA_DIR, d + "/copy", fs::copy_options::recursive);
    // A build index only the copy's scene list holds.
    fs::copy_file(d + "/copy/scenes/level1.json", d + "/copy/scenes/only_here.json");
    std::string index;
    ASSERT_TRUE(ReadTextFile(d + "/copy/scenes/index.json", index));
    index.insert(index.find('[') + 1, R"({"index": 99, "file": "only_here.json"}, )");
    std::ofstream(d + "/copy/scenes/index.json", std::ios::trunc) << index;
    Outcome r = RunGloam("map 99 --content " + d + "/copy --out " + d + "/plan.png", d);
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_GT(fs::file_size(d + "/plan.png"), 1000u);
    Outcome own = RunGloam("map 99 --out " + d + "/own.png", d);
    EXPECT_EQ(own.status, 1) << own.text;
    EXPECT_THAT(own.text, ::testing::HasSubstr("cannot read scene '99'"));
}

}  // namespace
}  // namespace gloam::testing
