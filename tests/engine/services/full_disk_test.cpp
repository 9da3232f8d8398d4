// A disk that fills up (the file size capped with RLIMIT_FSIZE, SIGXFSZ
// ignored as the game does) and a data folder that cannot be written: the
// store warns once, never leaves a partial file under the final name, keeps
// the values, and saves them again once there is room.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/reader.h"
#include "engine/services/prefs_store.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

// In a child, so the cap stays there; each failed check exits with its own code.
int FullDiskChild(const std::string& dir) {
    ::signal(SIGXFSZ, SIG_IGN);
    int warnings = 0;
    PrefsStore store;
    store.Open(dir, [&](const std::string&) { ++warnings; });
    store.SetInt("Level", 5);
    store.Flush();  // room enough
    if (warnings != 0) return 10;
    rlimit cap{40, RLIM_INFINITY};  // less than a preferences file
    if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) return 11;
    for (int i = 0; i < 20; ++i) {
        store.SetInt("Level", 6 + i);
        store.Flush();
    }
    if (warnings != 1) return 12;  // one warning for the whole stretch
    if (!store.Dirty()) return 13;
    PrefsStore reader;
    reader.Open(dir, [](const std::string&) { _exit(14); });  // the old file, whole
    int v = 0;
    if (!reader.GetInt("Level", v) || v != 5) return 15;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "prefs.json") return 16;  // no temporary file left
    cap.rlim_cur = RLIM_INFINITY;
    if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) return 17;
    store.Flush();  // room again: the values held in memory are saved
    if (store.Dirty()) return 18;
    PrefsStore after;
    after.Open(dir, [](const std::string&) { _exit(19); });
    if (!after.GetInt("Level", v) || v != 25) return 20;
    return 0;
}

TEST(FullDisk, PrefsWarnOnceKeepTheOldFileAndSaveOnceThereIsRoom) {
    TempDir dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(FullDiskChild(dir.path()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the numbered checks in FullDiskChild";
}

TEST(FullDisk, AReadOnlyFolderKeepsValuesInMemoryAndSavesWhenWritable) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    fs::create_directories(data);
    ::chmod(data.c_str(), 0555);
    if (std::ofstream(data + "/probe").good()) {
        ::chmod(data.c_str(), 0755);
        GTEST_SKIP() << "this user writes into read-only folders (root)";
    }
    int warnings = 0;
    PrefsStore store;
    store.Open(data, [&](const std::string&) { ++warnings; });
    store.SetInt("Level", 3);
    store.Flush();
    store.SetInt("Level", 4);
    store.Flush();
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(fs::exists(data + "/prefs.json"));
    ::chmod(data.c_str(), 0755);
    store.Flush();
    PrefsStore after;
    after.Open(data, nullptr);
    int v = 0;
    EXPECT_TRUE(after.GetInt("Level", v));
    EXPECT_EQ(v, 4);
}

}  // namespace
}  // namespace gloam::testing
