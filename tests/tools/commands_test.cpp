// What a newcomer types first: the version, and the map of a level in a copy
// of the content, named with --content as every command names it.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "backend/gl_fixture.h"
#include "engine/scene/reader.h"
#include "support/child_process.h"
#include "support/glb_writer.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

TEST(Commands, VersionIsTheProjectsVersion) {
    TempDir dir;
    Outcome r = RunGloam("--version", dir.path());
    EXPECT_EQ(r.status, 0) << r.text;
    // An exact match, newline included: any further output fails the test.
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
    // The new entry goes right after the first bracket, at the head of the scene list. Its
    // trailing comma joins it to the entries already there, so the list must not be empty.
    index.insert(index.find('[') + 1, R"({"index": 99, "file": "only_here.json"}, )");
    std::ofstream(d + "/copy/scenes/index.json", std::ios::trunc) << index;
    Outcome r = RunGloam("map 99 --content " + d + "/copy --out " + d + "/plan.png", d);
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_GT(fs::file_size(d + "/plan.png"), 1000u);
    // The same index without --content must fail, which shows that the first run found scene 99 in
    // the copy and nowhere else.
    Outcome own = RunGloam("map 99 --out " + d + "/own.png", d);
    EXPECT_EQ(own.status, 1) << own.text;
    EXPECT_THAT(own.text, ::testing::HasSubstr("cannot read scene '99'"));
}

TEST(Commands, MapDrawsAModelAsItsBounds) {
    TempDir dir;
    const std::string d = dir.path();
    fs::create_directories(d + "/scenes");
    fs::create_directories(d + "/models");
    std::ofstream(d + "/scenes/index.json") << R"({"scenes": [{"index": 1, "file": "room.json"}]})";
    std::ofstream(d + "/scenes/room.json") << R"({"objects": [
        {"name": "Floor", "components": {"box_collider": {"halfExtents": [5, 0.1, 5]}}},
        {"name": "Rug", "position": [3, 0, 0], "components": {"model": {"file": "models/rug.glb"}}}]})";
    Glb rug;
    GlbMesh flat;
    // A flat square of 2 x 2 at y = 0. The Rug object stands at x = 3, so it covers x from 2 to 4
    // and z from -1 to 1.
    flat.positions = {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1};
    flat.indices = {0, 2, 1, 0, 3, 2};
    rug.meshes.push_back(flat);
    std::ofstream(d + "/models/rug.glb", std::ios::binary) << WriteGlb(rug);
    Outcome r = RunGloam("map 1 --content " + d + " --out " + d + "/plan.png", d);
    ASSERT_EQ(r.status, 0) << r.text;
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(ReadPng(d + "/plan.png", w, h, px));
    // The picture spans x from 6.5 (left) to -6.5 and z from -6.5 (top) to 6.5.
    auto at = [&](float x, float z) {
        // Columns run against x, so x is subtracted from 6.5: x = 3 falls 3.5 / 13, or about 27%,
        // across from the left. Points must lie inside the picture, since x = -6.5 or z = 6.5
        // would give an index one past the end. Each pixel takes three bytes.
        int col = int((6.5f - x) / 13.0f * float(w)), row = int((z + 6.5f) / 13.0f * float(h));
        return &px[(size_t(row) * size_t(w) + size_t(col)) * 3];
    };
    const uint8_t* model = at(3, 0.5f);
    EXPECT_GT(model[2], model[0] + 30) << "the model's bounds, blue-grey";
    // The mirror point on the same row: still on the floor, which reaches x = -5, but clear of the
    // rug. Red and blue close together mean that no model tint was drawn here.
    const uint8_t* floor = at(-3, 0.5f);
    EXPECT_LT(std::abs(int(floor[2]) - int(floor[0])), 15) << "the bare floor";
}

}  // namespace
}  // namespace gloam::testing
