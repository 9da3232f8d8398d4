// The pool that objects and components live in counts the blocks it hands out,
// so memory figures see objects placed in blocks an earlier scene gave back.
#include "engine/core/entity_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ref.h"

namespace gloam::testing {
namespace {

struct Small : Entity {
    char bytes[40] = {};
};

TEST(EntityPoolTest, BlocksInUseAreCountedTheSameWhetherNewOrReused) {
    auto round = [] {
        const EntityPoolStats before = EntityPoolStatsOnThisThread();
        std::vector<std::unique_ptr<Small>> held;
        for (int i = 0; i < 5000; ++i) held.push_back(std::make_unique<Small>());
        const std::ptrdiff_t grew = EntityPoolStatsOnThisThread().blockBytes - before.blockBytes;
        held.clear();
        EXPECT_EQ(EntityPoolStatsOnThisThread().blockBytes, before.blockBytes)
            << "every block given back is counted out";
        return grew;
    };
    const std::ptrdiff_t first = round();
    const std::ptrdiff_t second = round();  // from blocks the first round freed
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(first, 0) << "under the sanitizer objects come from the heap";
#else
    EXPECT_GE(first, std::ptrdiff_t(5000 * sizeof(Small)));
#endif
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace gloam::testing
