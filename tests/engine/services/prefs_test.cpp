// The preferences file: survives restarts, never left broken by a crash,
// damaged files set aside, unwritable directories kept in memory.
#include "platform/prefs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/services/prefs_store.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public WorldTest {};

TEST_F(PrefsTest, ValuesSurviveAProcessRestart) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A separate process writes and exits normally: the world flushes at the end of frames.
        World w(WorldOptions{dataDir(), false, false, true});
        Prefs::SetInt("Level", 7);
        Prefs::SetFloat("Side", 398.5f);
        w.Frame(0.02f);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    RestartWorld();
    EXPECT_EQ(Prefs::GetInt("Level", 1), 7);
    EXPECT_EQ(Prefs::GetFloat("Side", 408), 398.5f);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PrefsTest, KilledWriterNeverLeavesAFileThatFailsToLoad) {
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsStore store;
            store.Open(dataDir(), nullptr);
            int v = 0;
            store.GetInt("Counter", v);
            for (;;) {
                store.SetInt("Counter", ++v);
                store.SetFloat("Noise", float(v) * 0.5f);
                store.Flush();
            }
        }
        usleep(useconds_t(2000 + round * 1500));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        int warnings = 0;
        PrefsStore check;
        check.Open(dataDir(), [&](const std::string&) { ++warnings; });
        ASSERT_EQ(warnings, 0) << "round " << round;
    }
    PrefsStore last;
    last.Open(dataDir(), nullptr);
    int v = 0;
    EXPECT_TRUE(last.GetInt("Counter", v));
    EXPECT_GT(v, 0);
}

TEST_F(PrefsTest, DamagedFileIsSetAsideWithOneWarning) {
    Prefs::SetInt("Level", 3);
    Frame();
    const std::string path = dataDir() + "/prefs.json";
    {
        std::ofstream f(path, std::ios::trunc);
        f << "{\"format\": \"gloam-prefs\", \"values\": {\"Level\": {\"int\": ";  // cut short
    }
    RestartWorld();
    EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
    EXPECT_EQ(Warnings("is damaged"), 1);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dataDir()))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    Prefs::SetInt("Level", 5);  // the game goes on and writes a good file again
    Frame();
    RestartWorld();
    EXPECT_EQ(Prefs::GetInt("Level", 1), 5);
}

TEST_F(PrefsTest, UnwritableDirectoryKeepsValuesInMemoryWithOneWarning) {
    // A directory below a plain file can never be created, whoever we run as.
    const std::string blocker = dataDir() + "/blocker";
    std::ofstream(blocker) << "x";
    int warnings = 0;
    PrefsStore store;
    store.Open(blocker + "/data", [&](const std::string&) { ++warnings; });
    store.SetInt("Level", 9);
    store.Flush();
    store.SetInt("Level", 10);
    store.Flush();
    int v = 0;
    EXPECT_TRUE(store.GetInt("Level", v));
    EXPECT_EQ(v, 10);
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace gloam::testing
