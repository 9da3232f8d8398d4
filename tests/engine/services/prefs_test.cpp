// The preferences file: survives restarts, never left broken by a crash,
// damaged files set aside, unwritable directories kept in memory.
#include "platform/prefs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/scene/reader.h"
#include "engine/services/prefs_store.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

// Checks that preferences outlive restarts, killed writers and damaged files. Many tests plant a
// prefs.json in the fixture's data folder, call RestartWorld so that it is loaded afresh, and then
// look at the values, the warnings and the files in the folder. Values go to disk at the end of a
// frame or on Flush, so a test that sets one through Prefs runs a frame before it restarts. Others
// open a PrefsStore directly, to stop a forked writer at a chosen moment or to count warnings by
// callback.
class PrefsTest : public WorldTest {};

TEST_F(PrefsTest, ValuesSurviveAProcessRestart) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A separate process writes and exits normally: the world flushes at the end of frames.
        World w(WorldOptions{dataDir(), false, false, true});
        World::Running running(w);
        Prefs::SetInt("Level", 7);
        Prefs::SetFloat("Side", 398.5f);
        w.Frame(0.02f);
        // _exit skips destructors, so nothing is saved on the way out: the values can only have
        // reached the file through the frame above. It also keeps the child from running on into
        // the rest of the tests.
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
        // The child says when its first save is done, so a busy machine cannot
        // kill it before it wrote anything.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PrefsStore store;
            store.Open(dataDir(), nullptr);
            int v = 0;
            store.GetInt("Counter", v);
            for (bool first = true;; first = false) {
                store.SetInt("Counter", ++v);
                store.SetFloat("Noise", float(v) * 0.5f);
                store.Flush();
                if (first) {
                    char c = 1;
                    (void)!write(ready[1], &c, 1);
                    close(ready[1]);
                }
            }
        }
        // The parent gives up its own copy of the write end, so that read returns 0 instead of
        // waiting for ever when a child dies before its first save.
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // The delay grows from 0 to 11 * 1500 = 16500 microseconds, so the kills fall at different
        // points of the save loop. SIGKILL cannot be caught, so the child gets no chance to tidy
        // up.
        usleep(useconds_t(round * 1500));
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
    // The text stops inside the entry for Level, so the 3 saved before is gone and the default of
    // 1 comes back.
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
    // The second flush fails like the first but must not warn again, and the newer 10 is what the
    // store hands back.
    store.SetInt("Level", 10);
    store.Flush();
    int v = 0;
    EXPECT_TRUE(store.GetInt("Level", v));
    EXPECT_EQ(v, 10);
    EXPECT_EQ(warnings, 1);
}

// The prefix test with rfind at position 0 picks out the copies set aside. A folder is walked in
// no fixed order, so the names are sorted to give callers a dependable order.
std::vector<std::string> DamagedCopies(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0)
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps the bytes as given, since tests compare the copy set aside with this text. The
// stream is a temporary and closes at the end of the statement, so the file is complete before a
// restart reads it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc | std::ios::binary) << text;
}

TEST_F(PrefsTest, BadValuesAreDroppedOneByOneAndTheRestKept) {
    // 4294967296 is 2 to the 32nd, too big for a 32-bit int, and 1e300 is far past the largest
    // float. Level and Stars are good in each case and have to survive next to the bad entries.
    struct Case {
        const char* what;
        const char* values;            // inside "values"
        std::vector<const char*> bad;  // keys warned about
    } cases[] = {
        {"a text for a float", R"("MusicVolume": "loud")", {"MusicVolume"}},
        {"two bad",
         R"("MusicVolume": {"float": "x"}, "Hand": {"int": 2.5})",
         {"Hand", "MusicVolume"}},
        {"both kinds", R"("Side": {"int": 1, "float": 2})", {"Side"}},
        {"out of range",
         R"("Secret": {"int": 4294967296}, "UpDown": {"float": 1e300})",
         {"Secret", "UpDown"}},
        {"not an entry", R"("Hand": [1], "Side": null, "UpDown": {})", {"Hand", "Side", "UpDown"}},
    };
    const std::string path = dataDir() + "/prefs.json";
    for (const Case& c : cases) {
        for (auto& e : fs::directory_iterator(dataDir())) fs::remove(e.path());
        const std::string original = R"({"format": "gloam-prefs", "version": 1, "values": {)"
                                     R"("Level": {"int": 12}, "Stars": {"float": 2.5}, )" +
                                     std::string(c.values) + "}}";
        WriteFile(path, original);
        RestartWorld();
        EXPECT_EQ(Prefs::GetInt("Level", 1), 12) << c.what;
        EXPECT_EQ(Prefs::GetFloat("Stars", 0), 2.5f) << c.what;
        EXPECT_EQ(Warnings(), int(c.bad.size())) << c.what;
        for (const char* key : c.bad) {
            EXPECT_EQ(Warnings(std::string("value \"") + key + "\""), 1) << c.what << " " << key;
            // -7 stands in none of the files, so getting it back shows that the key was dropped
            // for both kinds rather than read as some number.
            EXPECT_EQ(Prefs::GetInt(key, -7), -7) << c.what;
            EXPECT_EQ(Prefs::GetFloat(key, -7), -7.0f) << c.what;
        }
        std::vector<std::string> aside = DamagedCopies(dataDir());
        ASSERT_EQ(aside.size(), 1u) << c.what;
        std::string kept;
        ASSERT_TRUE(ReadTextFile(dataDir() + "/" + aside[0], kept));
        EXPECT_EQ(kept, original) << "the file as it was";
        Frame();  // the cleaned values replace the file; the next start has nothing to say
        RestartWorld();
        EXPECT_EQ(Prefs::GetInt("Level", 1), 12) << c.what;
        EXPECT_EQ(Warnings(), 0) << c.what;
        EXPECT_EQ(DamagedCopies(dataDir()).size(), 1u) << c.what;
    }
}

// A value of the other kind than its key's is a bad value like any other; one
// that converts exactly (an int key's 12.0) is read in its key's kind.
TEST_F(PrefsTest, ValuesOfTheWrongKindAreWarnedAboutAndSetAside) {
    // An int key takes a float entry only if it is whole and in range: 12.0 reads as 12, while
    // 12.5 and 3e9, above 2147483647, are dropped. A float key takes an int only if it can hold it
    // exactly: 16777217 is 2^24 + 1, which a float cannot. Even a value that converts costs a
    // warning and a copy set aside.
    struct Case {
        const char* entry;  // the key's entry, inside "values"
        const char* key;
        bool isInt;                 // the key's kind
        std::optional<double> now;  // the value read, none when dropped
    } cases[] = {
        {R"("Level": {"float": 12.0})", "Level", true, 12},
        {R"("Level": {"float": 12.5})", "Level", true, std::nullopt},
        {R"("Secret": {"float": 3e9})", "Secret", true, std::nullopt},
        {R"("Hand": {"float": -0.0})", "Hand", true, 0},
        {R"("Side": {"int": 398})", "Side", false, 398},
        {R"("MusicVolume": {"int": 16777217})", "MusicVolume", false, std::nullopt},
        {R"("SettingBrightness": {"int": 1})", "SettingBrightness", false, 1},
    };
    const std::string path = dataDir() + "/prefs.json";
    for (const Case& c : cases) {
        for (auto& e : fs::directory_iterator(dataDir())) fs::remove(e.path());
        const std::string original = R"({"format": "gloam-prefs", "version": 1, "values": {)"
                                     R"("UpDown": {"float": 310.5}, "Stars": {"int": 4}, )" +
                                     std::string(c.entry) + "}}";
        WriteFile(path, original);
        RestartWorld();
        EXPECT_EQ(Warnings(), 1) << c.entry;
        EXPECT_EQ(Warnings(std::string("value \"") + c.key + "\""), 1) << c.entry;
        // The wording follows the outcome: a value in now means the entry was converted, none
        // means it was dropped, and read() then gives the fallback -7.
        EXPECT_EQ(Warnings(c.now ? "it is read as" : "its default is used"), 1) << c.entry;
        auto read = [&] {
            return c.isInt ? double(Prefs::GetInt(c.key, -7)) : double(Prefs::GetFloat(c.key, -7));
        };
        EXPECT_EQ(read(), c.now.value_or(-7)) << c.entry;
        EXPECT_EQ(Prefs::GetFloat("UpDown", 0), 310.5f) << "the other values stay";
        EXPECT_EQ(Prefs::GetInt("Stars", 0), 4) << "keys the game does not know hold either kind";
        std::vector<std::string> aside = DamagedCopies(dataDir());
        ASSERT_EQ(aside.size(), 1u) << c.entry;
        std::string kept;
        ASSERT_TRUE(ReadTextFile(dataDir() + "/" + aside[0], kept));
        EXPECT_EQ(kept, original) << "the file as it was";
        Frame();
        RestartWorld();
        EXPECT_EQ(Warnings(), 0) << c.entry << ": the value is saved in its key's kind";
        EXPECT_EQ(read(), c.now.value_or(-7)) << c.entry;
        EXPECT_EQ(DamagedCopies(dataDir()).size(), 1u) << c.entry;
    }
}

TEST_F(PrefsTest, UnusableFilesAreSetAsideWhole) {
    const std::string path = dataDir() + "/prefs.json";
    // The columns can be counted from the text. In the last case the part before the brackets
    // takes 36 characters, so the run of [ starts at column 37; the outer brace is level 1, which
    // makes the 256th [ level 257, at column 37 + 255 = 292.
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {R"({"format": "gloam-prefs", "values": {"Level": {"int": )",
         "not valid JSON at line 1, column 55: unexpected end of input"},
        {R"({"format": {"Mut": "gd"}})", "not a preferences file"},  // once threw out of the store
        {R"(["gloam-prefs"])", "not a preferences file"},
        {R"({"format": "gloam-prefs", "values": [1]})", "\"values\" is missing or not an object"},
        {R"({"format": "gloam-prefs", "values": {"Level": {"int": 2}, "Level": {"int": 9}}})",
         "not valid JSON at line 1, column 59: duplicate key \"Level\""},
        {R"({"format": "gloam-prefs", "values": )" + std::string(300, '[') + std::string(300, ']') +
             "}",
         "not valid JSON at line 1, column 292: nested deeper than 256"},
    };
    for (const Case& c : cases) {
        for (auto& e : fs::directory_iterator(dataDir())) fs::remove(e.path());
        WriteFile(path, c.text);
        RestartWorld();
        EXPECT_EQ(Warnings(), 1) << c.text;
        EXPECT_EQ(Warnings(c.says), 1) << c.text;
        EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(DamagedCopies(dataDir()).size(), 1u);
    }
}

TEST_F(PrefsTest, OnlyTheNewestThreeDamagedCopiesAreKept) {
    const std::string path = dataDir() + "/prefs.json";
    std::vector<std::string> seen;
    for (int start = 0; start < 6; ++start) {
        WriteFile(path, "damaged " + std::to_string(start));
        RestartWorld();
        EXPECT_EQ(Warnings("is damaged"), 1);
        std::vector<std::string> now = DamagedCopies(dataDir());
        for (auto& n : now)
            if (std::find(seen.begin(), seen.end(), n) == seen.end()) seen.push_back(n);
        // The count climbs 1, 2, 3 and then stays at 3 as each new copy pushes out the oldest.
        EXPECT_EQ(now.size(), size_t(std::min(start + 1, 3)));
    }
    std::vector<std::string> left = DamagedCopies(dataDir());
    ASSERT_EQ(left.size(), 3u);
    // Copies 3, 4 and 5 are left of the six. Reading them by sorted name in that order also
    // requires names that sort by age.
    for (size_t i = 0; i < 3; ++i) {
        std::string text;
        ASSERT_TRUE(ReadTextFile(dataDir() + "/" + left[i], text));
        EXPECT_EQ(text, "damaged " + std::to_string(3 + i)) << "the newest are kept";
    }
}

TEST_F(PrefsTest, ATemporaryFileOfADeadWriterIsRemovedAtStart) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);  // a process id that no longer runs
    // The number at the end of the name tells whose file it is. The child has been reaped, so its
    // id is free, while the parent of this test process is still running.
    const std::string dead = dataDir() + "/prefs.json.tmp" + std::to_string(child);
    const std::string live = dataDir() + "/prefs.json.tmp" + std::to_string(getppid());
    WriteFile(dead, "{\"format\": \"gloam-pr");
    WriteFile(live, "{}");
    RestartWorld();
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live)) << "a running writer's file is left to it";
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
