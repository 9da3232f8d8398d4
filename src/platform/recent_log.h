#pragma once
// A component's record of the calls it was given (for tests and tools): the
// most recent entries, oldest first, and how many there were in all. It is
// bounded, so a script that plays a sound every frame cannot grow it.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace gloam {

template <class T>
class RecentLog {
public:
    static constexpr std::size_t kKept = 256;

    void Add(T entry) {
        if (ring_.size() < kKept)
            ring_.push_back(std::move(entry));
        else
            ring_[next_] = std::move(entry);
        next_ = (next_ + 1) % kKept;
        ++total_;
    }
    // The last kKept entries at most, oldest first.
    std::vector<T> Entries() const {
        if (ring_.size() < kKept) return ring_;
        std::vector<T> out(ring_.begin() + std::ptrdiff_t(next_), ring_.end());
        out.insert(out.end(), ring_.begin(), ring_.begin() + std::ptrdiff_t(next_));
        return out;
    }
    // Every entry ever added, also those no longer kept.
    std::uint64_t Total() const { return total_; }

private:
    std::vector<T> ring_;
    std::size_t next_ = 0;  // where the next entry goes once the ring is full
    std::uint64_t total_ = 0;
};

}  // namespace gloam
