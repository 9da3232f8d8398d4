#pragma once
// What the pool that objects and components live in holds, for measuring.
#include <cstddef>

namespace gloam {

struct EntityPoolStats {
    std::size_t chunkBytes = 0;     // taken from the heap, never given back
    std::ptrdiff_t blockBytes = 0;  // handed out by this thread less given back to it
};

EntityPoolStats EntityPoolStatsOnThisThread();

}  // namespace gloam
