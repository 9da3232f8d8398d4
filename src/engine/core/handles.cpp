// The table behind every checked reference: slot index plus generation.
#include <vector>

#include "platform/ref.h"

namespace gloam {
namespace {

struct Slot {
    Entity* entity = nullptr;
    uint32_t generation = 0;
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;

    Handle Add(Entity* e) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = uint32_t(slots.size());
            slots.push_back({});
        }
        Slot& s = slots[index];
        s.entity = e;
        if (++s.generation == 0) s.generation = 1;  // 0 means unset
        return {index, s.generation};
    }
    void Remove(Handle h) {
        if (h.index >= slots.size() || slots[h.index].generation != h.generation) return;
        Slot& s = slots[h.index];
        s.entity = nullptr;
        if (++s.generation == 0) s.generation = 1;  // stale handles stay stale
        freeList.push_back(h.index);
    }
};

HandleTable& Table() {
    static HandleTable* t = new HandleTable();  // outlives every static entity
    return *t;
}

}  // namespace

Entity::Entity() : handle_(Table().Add(this)) {}
Entity::~Entity() {
    Table().Remove(handle_);
}

namespace detail {
Entity* Resolve(Handle h) noexcept {
    auto& slots = Table().slots;
    if (h.index == 0 || h.index >= slots.size()) return nullptr;
    const Slot& s = slots[h.index];
    return s.generation == h.generation ? s.entity : nullptr;
}
}  // namespace detail

}  // namespace gloam
