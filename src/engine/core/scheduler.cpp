#include "engine/core/scheduler.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"
#include "platform/script.h"

namespace gloam {

// Coroutine frames are pooled by size class: a script may start a sequence
// every frame, and ::operator new per frame is what this avoids.
namespace detail {
namespace {
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB pooled
struct FreeNode {
    FreeNode* next;
};
// Per thread: worlds on different threads never share a free list.
thread_local FreeNode* tPool[kClasses] = {};
}  // namespace

void* AllocateFrame(std::size_t size) {
    std::size_t c = (size + kClass - 1) / kClass;
    if (c < kClasses && tPool[c]) {
        FreeNode* n = tPool[c];
        tPool[c] = n->next;
        return n;
    }
    if (c < kClasses) return ::operator new(c* kClass);
    return ::operator new(size);
}

void FreeFrame(void* p, std::size_t size) noexcept {
    std::size_t c = (size + kClass - 1) / kClass;
    if (c < kClasses) {
        auto* n = static_cast<FreeNode*>(p);
        n->next = tPool[c];
        tPool[c] = n;
        return;
    }
    ::operator delete(p);
}

// A wait goes to the scheduler that started the sequence, whichever world
// is running.
void ScheduleAfterSeconds(const Sequence::promise_type& p, float seconds) {
    static_cast<Scheduler*>(p.scheduler)->AfterSeconds(p.slot, seconds);
}
void ScheduleNextFrame(const Sequence::promise_type& p) {
    static_cast<Scheduler*>(p.scheduler)->NextFrame(p.slot);
}
}  // namespace detail

Scheduler::~Scheduler() {
    Clear();
}

uint32_t Scheduler::Allocate(Script& owner, Sequence::Handle h) {
    uint32_t i = slots_.Acquire().index;
    Slot& s = slots_[i];
    s.h = h;
    s.owner = &owner;
    s.running = s.cancelled = false;
    s.prev = 0;
    s.next = owner.firstSequence_;
    if (s.next) slots_[s.next].prev = i;
    owner.firstSequence_ = i;
    h.promise().slot = i;
    h.promise().scheduler = this;
    return i;
}

void Scheduler::Start(Script& owner, Sequence seq) {
    if (!seq.Valid()) return;
    Sequence::Handle h = seq.Release();
    uint32_t i = Allocate(owner, h);
    Resume(i);
}

void Scheduler::AfterSeconds(uint32_t slot, float seconds) {
    // Counted from this frame's game time, also for a wait begun before the
    // sequence phase (in a button press, say).
    timed_.push_back(
        {world_.gameTime() + double(seconds), order_++, slot, slots_.Generation(slot)});
    std::push_heap(timed_.begin(), timed_.end(), Later{});
}

void Scheduler::NextFrame(uint32_t slot) {
    nextFrame_.push_back({slot, slots_.Generation(slot), world_.frameCount()});
}

void Scheduler::Resume(uint32_t i) {
    Slot& s = slots_[i];
    Script* owner = s.owner;
    Sequence::Handle h = s.h;
    s.running = true;
    h.resume();
    Slot& after = slots_[i];  // slots_ may have grown
    after.running = false;
    if (h.done() || after.cancelled) {
        if (h.done() && h.promise().error) {
            std::exception_ptr e = h.promise().error;
            world_.ReportFailure(owner, e, "a sequence step");
        }
        Finish(i);
    }
}

void Scheduler::Finish(uint32_t i) {
    Slot& s = slots_[i];
    if (s.prev)
        slots_[s.prev].next = s.next;
    else if (s.owner)
        s.owner->firstSequence_ = s.next;
    if (s.next) slots_[s.next].prev = s.prev;
    Sequence::Handle h = s.h;
    s.h = {};
    s.owner = nullptr;
    s.prev = s.next = 0;
    slots_.Release(i);  // stale waits are skipped
    if (h) h.destroy();
}

void Scheduler::RunDue(double now, long frame) {
    thisFrame_.swap(nextFrame_);
    nextFrame_.clear();
    for (size_t k = 0; k < thisFrame_.size(); ++k) {
        Waiter w = thisFrame_[k];
        // Begun earlier in this same frame: that frame is not over yet.
        if (w.frame >= frame) {
            nextFrame_.push_back(w);
            continue;
        }
        if (Slot* s = slots_.Find({w.slot, w.gen}); s && s->h) Resume(w.slot);
    }
    thisFrame_.clear();
    // Waits started in this pass wait at least until the next frame.
    const uint64_t limit = order_;
    constexpr double kEpsilon = 1e-6;
    deferred_.clear();
    while (!timed_.empty() && timed_.front().due <= now + kEpsilon) {
        std::pop_heap(timed_.begin(), timed_.end(), Later{});
        Timed t = timed_.back();
        timed_.pop_back();
        if (t.order >= limit) {
            deferred_.push_back(t);
            continue;
        }
        if (Slot* s = slots_.Find({t.slot, t.gen}); s && s->h) Resume(t.slot);
    }
    for (const Timed& t : deferred_) {
        timed_.push_back(t);
        std::push_heap(timed_.begin(), timed_.end(), Later{});
    }
}

void Scheduler::StopAll(Script& owner) {
    uint32_t i = owner.firstSequence_;
    while (i) {
        Slot& s = slots_[i];
        uint32_t next = s.next;
        if (s.running) {
            // A step cannot end itself while it runs: unlink it now and end
            // it once the step returns.
            if (s.prev)
                slots_[s.prev].next = s.next;
            else
                owner.firstSequence_ = s.next;
            if (s.next) slots_[s.next].prev = s.prev;
            s.prev = s.next = 0;
            s.owner = nullptr;
            s.cancelled = true;
        } else {
            Finish(i);
        }
        i = next;
    }
}

void Scheduler::Clear() {
    for (uint32_t i = 1; i < slots_.End(); ++i)
        if (slots_[i].h && !slots_[i].running) Finish(i);
    timed_.clear();
    nextFrame_.clear();
    thisFrame_.clear();
}

}  // namespace gloam
