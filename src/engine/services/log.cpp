/*
 * Writes each log line to the file and, unless it is a debug line, to standard error, folding a
 * run of identical lines into a count. Write compares a line with the newest history entry: a
 * match only raises counters, anything else first writes out the pending count. Public methods
 * here take the lock; FlushLocked and Emit rely on the caller holding it.
 */
#include "engine/services/log.h"

#include <unistd.h>

#include "platform/files.h"

namespace gloam {

LogSink::~LogSink() {
    Flush();
    if (file_) std::fclose(file_);
}

bool LogSink::OpenFile(const std::string& dir) {
    std::lock_guard lock(mutex_);
    // The data directory is the player's own: made private.
    CreateDirectories(dir, nullptr, FileAccess::Private);
    int fd = OpenForAppending(dir + "/gloam.log", FileAccess::Shared);
    FILE* f = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!f) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    // The old file is closed only once the new one is open, so a failed call leaves logging as it
    // was.
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

static std::string Format(LogLevel level, std::string_view text) {
    return (level == LogLevel::Warning ? "warning: " : "") + std::string(text);
}

void LogSink::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!history_.empty() && history_.back().level == level && history_.back().text == text) {
        ++history_.back().repeats;
        // Long runs report their count now and then, so it is never lost.
        if (++pendingRepeats_ >= 10000) FlushLocked();
        return;
    }
    // Must come before the push: FlushLocked takes the finished run's level from the newest entry
    // to decide whether its count is echoed.
    FlushLocked();
    history_.push_back({level, std::string(text), 0});
    ++written_;
    if (history_.size() > kHistory) history_.pop_front();
    Emit(Format(level, text), level != LogLevel::Debug);
}

void LogSink::Flush() {
    std::lock_guard lock(mutex_);
    FlushLocked();
}

void LogSink::FlushLocked() {
    if (pendingRepeats_ > 0) {
        bool echo = history_.empty() || history_.back().level != LogLevel::Debug;
        Emit("(previous line repeated " + std::to_string(pendingRepeats_) + " more times)", echo);
        pendingRepeats_ = 0;
    }
    if (file_) std::fflush(file_);
}

void LogSink::Emit(const std::string& line, bool echo) {
    if (echo_ && echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (file_) std::fprintf(file_, "%s\n", line.c_str());
}

int LogSink::Count(std::string_view part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // An entry with 3 repeats counts as 4 lines; entries already dropped from the history are not
    // counted.
    for (auto& e : history_)
        if (e.text.find(part) != std::string::npos) n += 1 + e.repeats;
    return n;
}

int LogSink::CountWarnings(std::string_view part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& e : history_)
        if (e.level == LogLevel::Warning && e.text.find(part) != std::string::npos)
            n += 1 + e.repeats;
    return n;
}

}  // namespace gloam

namespace gloam {
void LogSink::SyncFile() {
    std::lock_guard lock(mutex_);
    if (file_) std::fflush(file_);
}
}  // namespace gloam
