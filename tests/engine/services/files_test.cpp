// Files services and the background writers.
#include "platform/files.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "engine/services/background_jobs.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

using ::testing::ElementsAre;

// Checks file helpers against real folders on disk and a job queue with real threads. The file
// tests each work in a temporary folder of their own or on plain strings, so they can run in any
// order. They go from name patterns and listings to writes, where both the bytes left on disk and
// the wording of the error count. The queue tests hold jobs back with a gate or let one throw, and
// wait for the queue to end before they read their counters.
struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(Files, PatternsMatchWholeNames) {
    // A star may stand for no characters at all, as in screen_1920x1080.ppm, while ? needs exactly
    // one, so ac fails a?c. In a.ppm.ppm the star has to reach past the first .ppm, so a matcher
    // that stops at the earliest fit would wrongly refuse the name.
    const PatternCase cases[] = {
        {"screen_1920x1080_0.ppm", "screen_1920x1080*.ppm", true},
        {"screen_1920x1080_12.ppm", "screen_1920x1080*.ppm", true},
        {"screen_1920x1080.ppm", "screen_1920x1080*.ppm", true},
        {"screen_1920x1080_0.png", "screen_1920x1080*.ppm", false},
        {"screen_1920x1080_0.ppm.bak", "screen_1920x1080*.ppm", false},
        {"screen_1280x720_0.ppm", "screen_1920x1080*.ppm", false},
        {"xscreen_1920x1080_0.ppm", "screen_1920x1080*.ppm", false},
        {"a.ppm.ppm", "*.ppm", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"", "*", true},
        {"anything", "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(Files, ListsMatchingFilesOfTheFolderOnly) {
    TempDir d;
    std::filesystem::create_directories(d.path() + "/b.txt");  // a folder, not a file
    std::filesystem::create_directories(d.path() + "/sub");
    for (const char* n : {"/a.txt", "/c.txt", "/d.png", "/sub/e.txt"})
        std::ofstream(d.path() + n) << "x";
    // ElementsAre also fixes the order, so the names must come back sorted, and e.txt shows that
    // the listing does not descend into sub.
    EXPECT_THAT(ListFiles(d.path(), "*.txt"), ElementsAre("a.txt", "c.txt"));
    EXPECT_TRUE(ListFiles(d.path() + "/missing", "*").empty());
}

TEST(Files, FullPathIsAbsoluteAndNormal) {
    EXPECT_EQ(FullPath("/a/b/c/.."), "/a/b");
    EXPECT_EQ(FullPath("/a/./b/"), "/a/b");
    EXPECT_EQ(FullPath("x"), (std::filesystem::current_path() / "x").string());
}

TEST(Files, PublishedFilesNeverReplaceOldOnes) {
    TempDir d;
    std::string p = d.path() + "/f";
    auto bytes = [](const char* s) { return Bytes(reinterpret_cast<const uint8_t*>(s), 2); };
    ASSERT_TRUE(WriteWholeFile(p, {bytes("ab"), bytes("cd")}));
    // Create succeeds although the name is taken; the clash is found only at Publish, which must
    // then fail and drop its temporary file.
    NewFile f;
    ASSERT_TRUE(f.Create(p, FileAccess::Shared));
    ASSERT_TRUE(f.Write(std::string_view("xy")));
    std::string error;
    EXPECT_FALSE(f.Publish(&error));
    EXPECT_THAT(error, ::testing::HasSubstr("appeared"));
    std::ifstream in(p);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "abcd");
    EXPECT_THAT(ListFiles(d.path(), "*"), ElementsAre("f")) << "the temporary file went";
    EXPECT_FALSE(f.Create(d.path() + "/missing/f", FileAccess::Shared, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("missing/f"));
}

TEST(Files, AWriteReplacesAFileOrALinkAndLeavesAnythingElseAlone) {
    TempDir d;
    namespace fs = std::filesystem;
    const std::string elsewhere = d.path() + "/elsewhere";
    std::ofstream(elsewhere) << "keep";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> plant;
        bool written;
    } cases[] = {
        {"a file", [](const std::string& p) { std::ofstream(p) << "old"; }, true},
        {"a link", [&](const std::string& p) { fs::create_symlink(elsewhere, p); }, true},
        {"a dangling link", [&](const std::string& p) { fs::create_symlink(p + ".none", p); },
         true},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, false},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string p = d.path() + "/f" + std::to_string(n++);
        c.plant(p);
        std::string error;
        EXPECT_EQ(WriteWholeFile(p, {Bytes(reinterpret_cast<const uint8_t*>("new"), 3)}, &error),
                  c.written)
            << c.name << ": " << error;
        // symlink_status looks at the name itself, so a link that was merely written through would
        // still count as a link and fail here.
        EXPECT_EQ(fs::is_regular_file(fs::symlink_status(p)), c.written) << c.name;
        if (!c.written) {
            EXPECT_THAT(error, ::testing::HasSubstr("left alone")) << c.name;
        }
    }
    std::ifstream in(elsewhere);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "keep");
    // Nothing but the names planted: no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), n + 1);
}

TEST(Files, WriteFailuresSayWhy) {
    std::string error;
    std::vector<uint8_t> data(1 << 16, 7);
    TempDir d;
    EXPECT_FALSE(WriteWholeFile(d.path() + "/missing/f", {data}, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("missing/f"));
    std::ofstream(d.path() + "/file") << "x";
    EXPECT_FALSE(CreateDirectories(d.path() + "/file/sub", &error));
    EXPECT_TRUE(CreateDirectories(d.path() + "/a/b/c"));
    EXPECT_TRUE(CreateDirectories(d.path() + "/a/b/c"));
}

TEST(BackgroundJobs, SubmitWaitsAtTheBoundInsteadOfPilingUp) {
    LogSink log;
    log.SetEcho(false);
    BackgroundJobs jobs(log, 1, 2);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> done{0};
    auto blocked = [&] {
        gate.wait();
        ++done;
    };
    jobs.Submit(blocked);
    jobs.Submit(blocked);
    auto third = std::async(std::launch::async, [&] { jobs.Submit([&] { ++done; }); });
    // Neither earlier job can finish before the gate opens, so the third Submit is still blocked
    // after 100 ms and Stats counts one wait.
    EXPECT_EQ(third.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    release.set_value();
    third.get();
    // Finish has to come after third.get(), once all three jobs are in. It also keeps the jobs
    // from outliving gate and done, which they use by reference and which are destroyed before the
    // queue.
    jobs.Finish();
    EXPECT_EQ(done.load(), 3);
    EXPECT_EQ(jobs.Stats().waits, 1);
    EXPECT_EQ(jobs.Stats().finished, 3);
}

TEST(BackgroundJobs, AFailingJobIsLoggedAndTheOthersRun) {
    LogSink log;
    log.SetEcho(false);
    std::atomic<int> done{0};
    {
        BackgroundJobs jobs(log, 2, 4);
        jobs.Submit([] { throw std::runtime_error("disk on fire"); });
        for (int i = 0; i < 5; ++i) jobs.Submit([&] { ++done; });
    }  // ending finishes what was queued
    EXPECT_EQ(done.load(), 5);
    EXPECT_EQ(log.CountWarnings("disk on fire"), 1);
}

class BackgroundLogTest : public WorldTest {};

TEST_F(BackgroundLogTest, JobsWriteToTheLogOfTheirWorld) {
    for (int i = 0; i < 50; ++i) RunInBackground([i] { Log("job " + std::to_string(i)); });
    // The jobs run in the background, so the count is complete only after this wait.
    FinishBackgroundJobs();
    EXPECT_EQ(LogCount("job "), 50);
}

}  // namespace
}  // namespace gloam::testing
