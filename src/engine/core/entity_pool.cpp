// Objects and components come and go by the thousand with every scene: they
// take their memory from per-size free lists instead of the general heap.
#include "engine/core/entity_pool.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "platform/ref.h"

#if defined(__SANITIZE_ADDRESS__)
#define GLOAM_ENTITY_POOL 0  // the sanitizer should see every allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLOAM_ENTITY_POOL 0
#endif
#endif
#ifndef GLOAM_ENTITY_POOL
#define GLOAM_ENTITY_POOL 1
#endif

namespace gloam {
namespace {

constexpr std::size_t kGrain = 16;                           // size classes step by this
constexpr std::size_t kLargest = 1024;                       // bigger entities use the heap
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;  // carved into blocks of one class
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

// Chunks are never given back, so a block freed on another thread stays valid
// in that thread's list; the global list keeps them reachable for leak checks.
std::vector<void*>& Chunks() {
    static auto* chunks = new std::vector<void*>();
    return *chunks;
}
std::mutex& ChunksLock() {
    static auto* m = new std::mutex();
    return *m;
}

struct Lists {
    FreeBlock* head[kClasses] = {};
    std::ptrdiff_t blockBytes = 0;  // a plain per-thread count keeps the hot path lock-free
};
thread_local Lists tLists;

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

void Refill(std::size_t cls) {
    const std::size_t block = (cls + 1) * kGrain;
    auto* chunk = static_cast<unsigned char*>(::operator new(kChunkBytes));
    {
        std::lock_guard<std::mutex> lock(ChunksLock());
        Chunks().push_back(chunk);
    }
    FreeBlock* head = tLists.head[cls];
    for (std::size_t off = 0; off + block <= kChunkBytes; off += block) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + off);
        b->next = head;
        head = b;
    }
    tLists.head[cls] = head;
}

}  // namespace

void* Entity::operator new(std::size_t size) {
    if (!GLOAM_ENTITY_POOL || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    if (!tLists.head[cls]) Refill(cls);
    FreeBlock* b = tLists.head[cls];
    tLists.head[cls] = b->next;
    tLists.blockBytes += std::ptrdiff_t((cls + 1) * kGrain);
    return b;
}

void Entity::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!GLOAM_ENTITY_POOL || size == 0 || size > kLargest) return ::operator delete(p);
    auto* b = static_cast<FreeBlock*>(p);
    const std::size_t cls = ClassOf(size);
    b->next = tLists.head[cls];
    tLists.head[cls] = b;
    tLists.blockBytes -= std::ptrdiff_t((cls + 1) * kGrain);
}

EntityPoolStats EntityPoolStatsOnThisThread() {
    EntityPoolStats s;
    {
        std::lock_guard<std::mutex> lock(ChunksLock());
        s.chunkBytes = Chunks().size() * kChunkBytes;
    }
    s.blockBytes = tLists.blockBytes;
    return s;
}

void* Entity::operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}

void Entity::operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(p, align);
}

}  // namespace gloam
