#pragma once
// The sequence scheduler: pooled coroutine frames, a heap of timed waits so
// that due sequences are found without scanning the pending ones, and a
// list of one-frame waiters.

#include <cstdint>
#include <vector>

#include "engine/core/generational_pool.h"
#include "platform/sequence.h"

namespace gloam {

class Script;
class World;

class Scheduler {
public:
    explicit Scheduler(World& w) : world_(w) {}
    ~Scheduler();

    // Takes over a sequence for `owner` and runs its first step.
    void Start(Script& owner, Sequence seq);
    void AfterSeconds(uint32_t slot, float seconds);
    void NextFrame(uint32_t slot);
    // Resumes the one-frame waiters of frames before `frame`, then every
    // timed wait due at `now`.
    void RunDue(double now, long frame);
    // Ends every sequence of `owner`.
    void StopAll(Script& owner);
    // Ends every sequence.
    void Clear();

    size_t Running() const { return slots_.Taken(); }
    size_t PendingTimed() const { return timed_.size(); }

private:
    struct Slot {
        Sequence::Handle h;
        Script* owner = nullptr;
        uint32_t prev = 0, next = 0;  // the owner's list
        bool running = false;
        bool cancelled = false;
    };
    struct Timed {
        double due;
        uint64_t order;
        uint32_t slot, gen;
    };
    struct Later {
        bool operator()(const Timed& a, const Timed& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    struct Waiter {
        uint32_t slot, gen;
        long frame;  // the frame it was begun in
    };

    uint32_t Allocate(Script& owner, Sequence::Handle h);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);

    World& world_;
    GenerationalPool<Slot> slots_;
    std::vector<Timed> timed_;  // min-heap by (due, order)
    std::vector<Waiter> nextFrame_, thisFrame_;
    std::vector<Timed> deferred_;
    uint64_t order_ = 0;
};

}  // namespace gloam
