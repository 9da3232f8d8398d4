#pragma once
// The one log: lines and warnings to standard error and to gloam.log in the
// persistent data directory. A run of identical lines is written once, then
// its repeat count, so a count written every frame neither floods nor is lost.
// Background jobs write to it too, so every call takes its lock.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace gloam {

// Debug lines (a script's count written every frame) go to the file only.
enum class LogLevel { Info, Warning, Debug };

struct LogEntry {
    LogLevel level;
    std::string text;
    int repeats = 0;  // identical lines that followed it
};

class LogSink {
public:
    ~LogSink();
    // Opens gloam.log in `dir` (created if missing); false when it cannot.
    bool OpenFile(const std::string& dir);
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    void Write(LogLevel level, std::string_view text);
    // Writes out the repeat count of the current run, if any.
    void Flush();
    // Pushes written lines to the file without ending a run of repeats.
    void SyncFile();

    // Recent entries, for tests and the on-screen error display; read it
    // while no background job is writing.
    const std::deque<LogEntry>& History() const { return history_; }
    // Lines containing `part` (repeats included).
    int Count(std::string_view part) const;
    int CountWarnings(std::string_view part = {}) const;
    void ClearHistory() {
        std::lock_guard lock(mutex_);
        history_.clear();
    }
    // Entries written so far (repeats not counted), also past the history's size.
    uint64_t EntriesWritten() const {
        std::lock_guard lock(mutex_);
        return written_;
    }

private:
    void Emit(const std::string& line, bool echo = true);
    void FlushLocked();
    mutable std::mutex mutex_;
    FILE* file_ = nullptr;
    bool echo_ = true;
    std::deque<LogEntry> history_;
    int pendingRepeats_ = 0;
    uint64_t written_ = 0;
    static constexpr size_t kHistory = 4096;
};

}  // namespace gloam
