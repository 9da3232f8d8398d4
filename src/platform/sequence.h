#pragma once
// Timed sequences: C++20 coroutines that run in steps across frames.
//
//   Sequence Door::Portal() { ...; co_await WaitSeconds(2); ...; }
//   StartSequence(Portal());   // the first step runs inside this call
//
// A sequence belongs to the script that started it and ends when that
// script's object is destroyed or deactivated. Waits count game time.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace gloam {

namespace detail {
void* AllocateFrame(std::size_t size);
void FreeFrame(void* p, std::size_t size) noexcept;
}  // namespace detail

class Sequence {
public:
    struct promise_type {
        uint32_t slot = 0;          // scheduler slot, set when started
        void* scheduler = nullptr;  // the scheduler of the world that runs it
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from a pool (one per thread): some scripts start a
        // sequence every frame.
        static void* operator new(std::size_t n) { return detail::AllocateFrame(n); }
        static void operator delete(void* p, std::size_t n) noexcept { detail::FreeFrame(p, n); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
void ScheduleAfterSeconds(const Sequence::promise_type& p, float seconds);
void ScheduleNextFrame(const Sequence::promise_type& p);
}  // namespace detail

// Waits this many seconds of game time (frozen while the time scale is 0).
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        detail::ScheduleAfterSeconds(h.promise(), seconds);
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { detail::ScheduleNextFrame(h.promise()); }
    void await_resume() const noexcept {}
};

}  // namespace gloam
