// Handles resolve in the table of the world they name.
#include "engine/core/handle_space.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace gloam::detail {
namespace {

// A world id is (serial << 8) | slot: the slot finds the space, the serial
// (never reused) tells a live world from an ended one in the same slot.
constexpr uint32_t kSlots = 256;
std::atomic<HandleSpace*> gSlots[kSlots];
std::mutex gSlotsLock;  // taking and freeing slots; lookups go without it
uint32_t gSerial = 0;
// Entities made outside any world may come from any thread.
std::mutex gLooseLock;

thread_local HandleSpace* tHome = nullptr;

HandleSpace& Home() {
    return tHome ? *tHome : HandleSpace::Loose();
}

}  // namespace

HandleSpace::HandleSpace(World* owner) : owner_(owner) {
    std::lock_guard lock(gSlotsLock);
    uint32_t slot = 1;
    while (slot < kSlots && gSlots[slot].load(std::memory_order_relaxed)) ++slot;
    if (slot == kSlots) {
        std::fputs("gloam: more than 255 worlds at once\n", stderr);
        std::abort();
    }
    if (++gSerial >= (1u << 24)) gSerial = 1;
    id_ = gSerial << 8 | slot;
    gSlots[slot].store(this, std::memory_order_release);
}

HandleSpace::HandleSpace(LooseTag) {
    gSlots[0].store(this, std::memory_order_release);
}

HandleSpace::~HandleSpace() {
    std::lock_guard lock(gSlotsLock);
    gSlots[id_ % kSlots].store(nullptr, std::memory_order_release);
}

HandleSpace& HandleSpace::Loose() {
    static HandleSpace* loose = new HandleSpace(LooseTag{});  // outlives every static entity
    return *loose;
}

HandleSpace* HandleSpace::Find(uint32_t id) noexcept {
    if (id == 0) return &Loose();
    HandleSpace* s = gSlots[id % kSlots].load(std::memory_order_acquire);
    return s && s->id_ == id ? s : nullptr;
}

Handle HandleSpace::Add(Entity* e) {
    std::unique_lock lock(gLooseLock, std::defer_lock);
    if (id_ == 0) lock.lock();
    GenerationalPool<Entity*>::Id id = table_.Acquire();
    table_[id.index] = e;
    return {id.index, id_, id.generation};
}

void HandleSpace::Drop(Handle h) {
    std::unique_lock lock(gLooseLock, std::defer_lock);
    if (id_ == 0) lock.lock();
    if (!table_.Current({h.index, h.generation})) return;
    table_[h.index] = nullptr;
    table_.Release(h.index);
}

Entity* HandleSpace::Resolve(Handle h) const {
    std::unique_lock lock(gLooseLock, std::defer_lock);
    if (id_ == 0) lock.lock();
    Entity* const* e = table_.Find({h.index, h.generation});
    return e ? *e : nullptr;
}

void HandleSpace::Take(Entity& e) {
    if (e.handle_.world == id_) return;
    if (HandleSpace* from = Find(e.handle_.world)) from->Drop(e.handle_);
    e.handle_ = Add(&e);
}

HomeScope::HomeScope(HandleSpace& space) : previous_(tHome) {
    tHome = &space;
}
HomeScope::~HomeScope() {
    tHome = previous_;
}

World* WorldOf(Handle h) noexcept {
    if (h.world == 0) return nullptr;
    HandleSpace* s = HandleSpace::Find(h.world);
    return s ? s->owner() : nullptr;
}

Entity* Resolve(Handle h) noexcept {
    if (!h.IsSet()) return nullptr;
    HandleSpace* s = HandleSpace::Find(h.world);
    return s ? s->Resolve(h) : nullptr;
}

}  // namespace gloam::detail

namespace gloam {

Entity::Entity() : handle_(detail::Home().Add(this)) {}

Entity::~Entity() {
    if (detail::HandleSpace* s = detail::HandleSpace::Find(handle_.world)) s->Drop(handle_);
}

}  // namespace gloam
