#pragma once
// The world's background writer threads: a small pool with a bound on the
// jobs in flight. Submitting at the bound waits for a job to finish rather
// than dropping work or letting memory grow.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gloam {

class LogSink;

struct BackgroundJobStats {
    long submitted = 0;
    long finished = 0;
    long waits = 0;          // submissions that had to wait for a free place
    double busySeconds = 0;  // wall time with at least one job in flight
    double runSeconds = 0;   // time writers spent running jobs, added over the writers
    double waitSeconds = 0;  // time submitters spent waiting
};

class BackgroundJobs {
public:
    // `threads` and `maxInFlight` of 0 pick defaults for this machine.
    explicit BackgroundJobs(LogSink& log, int threads = 0, int maxInFlight = 0);
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    void Submit(std::function<void()> job);
    // Waits until nothing is queued or running.
    void Finish();
    int MaxInFlight() const { return maxInFlight_; }
    int Threads() const { return int(threads_.size()); }
    BackgroundJobStats Stats() const;
    void ResetStats();

private:
    using Clock = std::chrono::steady_clock;
    void Run();
    void RunOne(std::function<void()>& job);
    // Without threads (a single-threaded page) a job runs in the submitter.
    void RunHere(std::function<void()> job);
    void JobDone(double ranSeconds);

    LogSink& log_;
    int maxInFlight_;
    mutable std::mutex mutex_;
    std::condition_variable work_;   // a job was queued, or stopping
    std::condition_variable space_;  // a job finished
    std::deque<std::function<void()>> queue_;
    int inFlight_ = 0;  // queued and running
    bool stopping_ = false;
    Clock::time_point busySince_{};
    BackgroundJobStats stats_;
    std::vector<std::thread> threads_;
};

namespace detail {
// The log that platform Log calls reach on a background thread.
LogSink* BackgroundLog();
}  // namespace detail

}  // namespace gloam
