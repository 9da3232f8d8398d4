/*
 * Runs submitted jobs on a fixed set of worker threads, or in the submitting thread where there
 * are none. Submit counts a job into inFlight_ and queues it, a worker's Run loop takes it off,
 * RunOne executes it, and JobDone gives the place back and wakes whoever waits for room or for the
 * end. One mutex guards the queue, the counts and the statistics, and it is not held while a job
 * runs.
 */
#include "engine/services/background_jobs.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/world.h"
#include "engine/services/log.h"
#include "platform/files.h"

namespace gloam {
namespace {
thread_local LogSink* tBackgroundLog = nullptr;
}

LogSink* detail::BackgroundLog() {
    return tBackgroundLog;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A page without shared memory has one thread: jobs run as they are submitted.
constexpr bool kThreadsAvailable = false;
#else
constexpr bool kThreadsAvailable = true;
#endif

BackgroundJobs::BackgroundJobs(LogSink& log, int threads, int maxInFlight) : log_(log) {
    if (!kThreadsAvailable) {
        maxInFlight_ = 1;
        return;
    }
    // hardware_concurrency may return 0 when the count is unknown. With the defaults, 8 cores give
    // clamp(7, 1, 4) = 4 writers and 8 jobs in flight; one core gives 1 and 2.
    int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // A few writers share the disk well; more only compete with the frame.
    if (threads <= 0) threads = std::clamp(cores - 1, 1, 4);
    // Each job may hold a full frame of pixels: keep only a couple per writer.
    maxInFlight_ = maxInFlight > 0 ? maxInFlight : threads * 2;
    threads_.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

BackgroundJobs::~BackgroundJobs() {
    Finish();
    {
        // Set under the mutex so that a worker between testing its condition and falling asleep
        // cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (auto& t : threads_) t.join();
}

void BackgroundJobs::Submit(std::function<void()> job) {
    if (threads_.empty()) return RunHere(std::move(job));
    std::unique_lock lock(mutex_);
    ++stats_.submitted;
    if (inFlight_ >= maxInFlight_) {
        ++stats_.waits;
        auto start = Clock::now();
        space_.wait(lock, [this] { return inFlight_ < maxInFlight_; });
        stats_.waitSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Going from 0 to 1 opens a busy stretch and JobDone closes it on the way back to 0, so
    // overlapping jobs count once in busySeconds.
    if (inFlight_++ == 0) busySince_ = Clock::now();
    queue_.push_back(std::move(job));
    work_.notify_one();
}

void BackgroundJobs::Finish() {
    std::unique_lock lock(mutex_);
    space_.wait(lock, [this] { return inFlight_ == 0; });
}

BackgroundJobStats BackgroundJobs::Stats() const {
    std::lock_guard lock(mutex_);
    BackgroundJobStats s = stats_;
    if (inFlight_ > 0)
        s.busySeconds += std::chrono::duration<double>(Clock::now() - busySince_).count();
    return s;
}

void BackgroundJobs::ResetStats() {
    std::lock_guard lock(mutex_);
    stats_ = {};
    // Jobs may still be in flight: the open stretch restarts here, so time before the reset is not
    // added later.
    busySince_ = Clock::now();
}

void BackgroundJobs::Run() {
    tBackgroundLog = &log_;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue after the wait means stopping_ is set; jobs still queued are run
            // before the worker leaves.
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        RunOne(job);
    }
}

void BackgroundJobs::RunOne(std::function<void()>& job) {
    const auto started = Clock::now();
    try {
        // An exception leaving a worker's thread function would end the process, so it becomes a
        // warning and the job still counts as finished.
        job();
    } catch (const std::exception& e) {
        log_.Write(LogLevel::Warning, std::string("JOBS: a background job failed: ") + e.what());
    } catch (...) {
        log_.Write(LogLevel::Warning, "JOBS: a background job failed");
    }
    job = nullptr;  // its buffers go before the place is given back
    JobDone(std::chrono::duration<double>(Clock::now() - started).count());
}

void BackgroundJobs::RunHere(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        ++stats_.submitted;
        if (inFlight_++ == 0) busySince_ = Clock::now();
    }
    LogSink* previous = tBackgroundLog;
    tBackgroundLog = &log_;
    RunOne(job);
    tBackgroundLog = previous;
}

void BackgroundJobs::JobDone(double ranSeconds) {
    {
        std::lock_guard lock(mutex_);
        ++stats_.finished;
        stats_.runSeconds += ranSeconds;
        if (--inFlight_ == 0)
            stats_.busySeconds += std::chrono::duration<double>(Clock::now() - busySince_).count();
    }
    // Submitters and Finish wait on space_ for different conditions, so waking just one could pick
    // a waiter that cannot go on.
    space_.notify_all();
}

void RunInBackground(std::function<void()> job) {
    World::Current().backgroundJobs().Submit(std::move(job));
}

void FinishBackgroundJobs() {
    if (World* w = World::CurrentOrNull()) w->backgroundJobs().Finish();
}

}  // namespace gloam
