#pragma once
// Slots reused through a free list, each with a generation that changes when
// the slot is taken and again when it is freed, so an (index, generation)
// pair kept from before never matches a later occupant. Index 0 is never
// used, so it can mean "none". The handle table and the scheduler's
// sequence slots are both one of these.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gloam {

template <class T>
class GenerationalPool {
public:
    struct Id {
        uint32_t index = 0, generation = 0;
    };

    // Takes a free slot (its value as the last occupant left it) or a new one.
    Id Acquire() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = uint32_t(slots_.size());
            slots_.push_back({});
        }
        return {index, Bump(slots_[index])};
    }
    // Frees a slot taken by Acquire; ids of it go stale.
    void Release(uint32_t index) {
        Bump(slots_[index]);
        free_.push_back(index);
    }

    bool Current(Id id) const {
        return id.index != 0 && id.index < slots_.size() &&
               slots_[id.index].generation == id.generation;
    }
    // The value of the slot `id` names, or null when the id is stale.
    T* Find(Id id) { return Current(id) ? &slots_[id.index].value : nullptr; }
    const T* Find(Id id) const { return Current(id) ? &slots_[id.index].value : nullptr; }

    T& operator[](uint32_t index) { return slots_[index].value; }
    const T& operator[](uint32_t index) const { return slots_[index].value; }
    uint32_t Generation(uint32_t index) const { return slots_[index].generation; }
    // One past the highest index ever taken, for walking every slot from 1.
    uint32_t End() const { return uint32_t(slots_.size()); }
    std::size_t Taken() const { return slots_.size() - 1 - free_.size(); }

private:
    struct Slot {
        T value{};
        uint32_t generation = 0;
    };
    static uint32_t Bump(Slot& s) {
        if (++s.generation == 0) s.generation = 1;  // 0 means unset
        return s.generation;
    }

    std::vector<Slot> slots_{Slot{}};
    std::vector<uint32_t> free_;
};

}  // namespace gloam
