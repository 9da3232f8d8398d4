// Writers of the preferences file killed at random moments, a thousand times:
// the file always parses and holds the last confirmed write or the one in
// flight, and no temporary file outlives the next start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/services/prefs_store.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

// Saves Counter = n and Half = n / 2 together, n rising from the stored value,
// and reports each n on `pipe` once its flush has returned.
[[noreturn]] void SaveForever(const std::string& dir, int pipe, int writer) {
    PrefsStore store;
    store.Open(dir, nullptr);
    int n = 0;
    store.GetInt("Counter", n);
    for (;;) {
        ++n;
        store.SetInt("Counter", n);
        store.SetFloat("Half", float(n) / 2);
        store.SetInt("Writer", writer);
        store.Flush();
        if (pipe >= 0 && ::write(pipe, &n, sizeof n) != sizeof n) _exit(1);
    }
}

pid_t StartWriter(const std::string& dir, int pipe, int writer) {
    pid_t child = fork();
    if (child == 0) SaveForever(dir, pipe, writer);
    return child;
}

// The last value the writer confirmed before it died.
int LastConfirmed(int pipe, int before) {
    int n = before, v = 0;
    while (::read(pipe, &v, sizeof v) == sizeof v) n = v;
    return n;
}

struct Stored {
    int counter = 0, writer = -1;
    float half = 0;
};

// Opens the store as the next start would; fails the test on any warning or leftover.
Stored OpenAfterKill(const std::string& dir) {
    int warnings = 0;
    PrefsStore store;
    store.Open(dir, [&](const std::string& w) {
        ++warnings;
        ADD_FAILURE() << w;
    });
    Stored s;
    store.GetInt("Counter", s.counter);
    store.GetFloat("Half", s.half);
    store.GetInt("Writer", s.writer);
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string(), "prefs.json") << "left behind after a start";
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(s.half, float(s.counter) / 2) << "values of one write stay together";
    return s;
}

TEST(PrefsKill, AThousandKilledWritersLeaveTheOldOrTheNewValues) {
    TempDir dir;
    std::mt19937 random(20);
    int confirmed = 0;
    int killedMidWrite = 0;
    for (int round = 0; round < 1000; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = StartWriter(dir.path(), fds[1], 0);
        ASSERT_GT(child, 0);
        ::close(fds[1]);
        ::usleep(useconds_t(random() % 6000));  // across whole write cycles
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        int last = LastConfirmed(fds[0], confirmed);
        ::close(fds[0]);
        Stored s = OpenAfterKill(dir.path());
        ASSERT_TRUE(s.counter == last || s.counter == last + 1)
            << "round " << round << ": file holds " << s.counter << ", last confirmed " << last;
        if (s.counter == last + 1) ++killedMidWrite;
        confirmed = s.counter;
    }
    EXPECT_GT(confirmed, 0) << "the writers made progress";
    RecordProperty("writes", confirmed);
    RecordProperty("killedAfterRenameBeforeConfirm", killedMidWrite);
}

TEST(PrefsKill, TwoWritersOnOneFolderLeaveOneWholeFile) {
    TempDir dir;
    std::mt19937 random(21);
    for (int round = 0; round < 200; ++round) {
        pid_t a = StartWriter(dir.path(), -1, 1);
        pid_t b = StartWriter(dir.path(), -1, 2);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        ::usleep(useconds_t(1000 + random() % 4000));
        ::kill(a, SIGKILL);
        ::usleep(useconds_t(random() % 500));
        ::kill(b, SIGKILL);
        ::waitpid(a, nullptr, 0);
        ::waitpid(b, nullptr, 0);
        Stored s = OpenAfterKill(dir.path());
        if (s.counter > 0) {
            EXPECT_TRUE(s.writer == 1 || s.writer == 2) << "round " << round;
        }
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace gloam::testing
