// The one generational pool behind handles and sequence slots.
#include "engine/core/generational_pool.h"

#include <gtest/gtest.h>

namespace gloam::testing {
namespace {

// Checks that an id pairs an index with a generation: a released index is handed out again, but
// ids taken before the release stop matching. Find takes the whole id, while Release and
// operator[] take the bare index.
TEST(GenerationalPoolTest, AFreedSlotIsReusedUnderANewGenerationAndOldIdsGoStale) {
    GenerationalPool<int> pool;
    auto a = pool.Acquire();
    auto b = pool.Acquire();
    EXPECT_NE(a.index, 0u) << "index 0 means none";
    EXPECT_NE(a.index, b.index);
    pool[a.index] = 7;
    ASSERT_NE(pool.Find(a), nullptr);
    EXPECT_EQ(*pool.Find(a), 7);
    EXPECT_EQ(pool.Taken(), 2u);

    pool.Release(a.index);
    EXPECT_EQ(pool.Find(a), nullptr);
    EXPECT_EQ(pool.Taken(), 1u);
    auto c = pool.Acquire();
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.generation, a.generation);
    EXPECT_EQ(pool.Find(a), nullptr) << "the old occupant's id never names the new one";
    EXPECT_NE(pool.Find(c), nullptr);
}

TEST(GenerationalPoolTest, IdsThatNameNothingFindNothing) {
    GenerationalPool<int> pool;
    auto a = pool.Acquire();
    // With one slot taken, these try index 0 with either generation, the index after the live one,
    // and the live index with generation 0: matching half an id is not enough.
    for (GenerationalPool<int>::Id id : {GenerationalPool<int>::Id{0, 0},
                                         {0, a.generation},
                                         {a.index + 1, a.generation},
                                         {a.index, 0}})
        EXPECT_EQ(pool.Find(id), nullptr) << id.index << " " << id.generation;
}

}  // namespace
}  // namespace gloam::testing
