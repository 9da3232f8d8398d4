// Scene program variants: every combination a scene can ask for builds, and
// program binaries kept in a folder come back for the same driver and build.
#include "backend/gl/gl_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "backend/gl/gl_program_cache.h"
#include "backend/gl_fixture.h"

namespace gloam::testing {
namespace {

using gl::SceneKey;

class GlPrograms : public GlTest {};

TEST_F(GlPrograms, EveryKindOfVariantBuilds) {
    const SceneKey keys[] = {
        {0, 0, 0, false, false},
        {8, 0, 0, false, false},
        {0, 8, 0, false, false},
        {1, 7, 0, true, true},
        {3, 2, 1, true, true},
        {1, 1, 2, true, false},
        {1, 1, 3, false, true},
        {2, 0, 4, true, true},
        {0, 1, 5, false, false},
        {1, 3, 1, true, true, true, true},
        {0, 2, 0, false, true, false, true},
    };
    gl::Programs programs;
    std::string error;
    ASSERT_TRUE(programs.Build(&error)) << error;
    for (const SceneKey& k : keys) {
        SCOPED_TRACE(gl::SceneFragmentSource(k));
        EXPECT_NE(programs.Scene(k, &error), nullptr) << error;
    }
    EXPECT_EQ(programs.SceneVariants(), std::size(keys)) << "one program per combination";
    EXPECT_EQ(programs.Scene(keys[3]), programs.Scene(keys[3])) << "built once, then kept";
}

// A long session through many levels asks for ever more variants: the oldest
// go, the ones in use stay, and a dropped one builds again when asked for.
TEST_F(GlPrograms, VariantsBeyondTheCapDropTheOldest) {
    gl::Programs programs;
    std::string error;
    ASSERT_TRUE(programs.Build(&error)) << error;
    std::vector<SceneKey> keys;
    for (int pattern = 0; pattern <= 5; ++pattern)
        for (int spots = 0; spots <= 8; ++spots)
            for (int points = 0; spots + points <= 8; ++points)
                keys.push_back({spots, points, pattern, false, false});
    ASSERT_GT(keys.size(), gl::kMaxSceneVariants + 10);
    keys.resize(gl::kMaxSceneVariants + 10);
    gl::SceneProgram* kept = programs.Scene(keys[5]);
    for (const SceneKey& k : keys) {
        ASSERT_NE(programs.Scene(k, &error), nullptr) << error;
        EXPECT_EQ(programs.Scene(keys[5]), kept) << "one in use every frame stays";
    }
    EXPECT_EQ(programs.SceneVariants(), gl::kMaxSceneVariants);
    EXPECT_NE(programs.Scene(keys[0]), nullptr) << "a dropped variant builds again";
    EXPECT_EQ(programs.SceneVariants(), gl::kMaxSceneVariants);
}

TEST_F(GlPrograms, BinariesComeBackFromTheFolder) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "this driver hands out no program binaries";
    std::string dir = world().dataDir() + "/shaders";
    const SceneKey key{1, 2, 1, true, true};
    std::string error;
    {
        gl::Programs first;
        first.SetCacheDir(dir);
        ASSERT_TRUE(first.Build(&error)) << error;
        ASSERT_NE(first.Scene(key), nullptr);
        EXPECT_EQ(first.cache().stats().loaded, 0);
        EXPECT_EQ(first.cache().stats().compiled, 4);  // the elements', depth and two scene
    }
    gl::Programs second;
    second.SetCacheDir(dir);
    ASSERT_TRUE(second.Build(&error)) << error;
    ASSERT_NE(second.Scene(key), nullptr);
    EXPECT_EQ(second.cache().stats().loaded, 4);
    EXPECT_EQ(second.cache().stats().compiled, 0);

    // A binary written under another driver or build is not used.
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        std::string bytes;
        {
            std::ifstream in(f.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        size_t at = bytes.find(gl::ProgramCache::BuildId());
        ASSERT_NE(at, std::string::npos);
        bytes[at] = bytes[at] == '9' ? '8' : '9';
        std::ofstream(f.path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    gl::Programs third;
    third.SetCacheDir(dir);
    ASSERT_TRUE(third.Build(&error)) << error;
    EXPECT_EQ(third.cache().stats().loaded, 0);
    EXPECT_EQ(third.cache().stats().compiled, 3);
}

}  // namespace
}  // namespace gloam::testing
