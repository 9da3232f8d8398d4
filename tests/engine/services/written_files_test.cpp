// What the game writes in a hostile data directory: links planted at every
// temporary and final name it uses (preferences, log, screenshots,
// recordings, the shader cache) pointing outside are replaced or stepped
// around, never followed, so nothing outside changes; and under umask 000
// every file and folder gets the permissions the game gives it.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "backend/gl/gl_program_cache.h"
#include "backend/gl/gl_programs.h"
#include "backend/gl_fixture.h"
#include "game/capture/capture_fixture.h"
#include "platform/prefs.h"
#include "replay/recording.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

unsigned Mode(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

bool IsLink(const std::string& path) {
    return fs::is_symlink(fs::symlink_status(path));
}

bool IsRegular(const std::string& path) {
    return fs::is_regular_file(fs::symlink_status(path));
}

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files outside the data directory for planted links to point at; each
// remembers its content and mode, to show that nothing wrote to it.
class Outside {
public:
    // A new file outside, and a link to it at `at` (any file there goes first).
    void LinkFrom(const std::string& at, const std::string& content = "") {
        std::string target = dir_.path() + "/victim" + std::to_string(files_.size());
        std::ofstream(target, std::ios::binary)
            << (content.empty() ? "not yours " + std::to_string(files_.size()) : content);
        fs::permissions(target, fs::perms(0640));
        files_[target] = {Text(target), Mode(target)};
        fs::create_directories(fs::path(at).parent_path());
        fs::remove(at);
        fs::create_symlink(target, at);
    }
    void ExpectUnchanged() const {
        EXPECT_THAT(ListFiles(dir_.path(), "*"), ::testing::SizeIs(files_.size()))
            << "nothing new outside";
        for (const auto& [path, was] : files_) {
            EXPECT_TRUE(Text(path) == was.first) << path << " was written through a link";
            EXPECT_EQ(Mode(path), was.second) << path << " had its permissions changed";
        }
    }

private:
    TempDir dir_;
    std::map<std::string, std::pair<std::string, unsigned>> files_;
};

// umask 000 for one test, as a careless launcher might leave it.
struct OpenUmask {
    mode_t was = ::umask(0);
    ~OpenUmask() { ::umask(was); }
};

const std::string kPrefs =
    R"({"format": "gloam-prefs", "version": 1, "values": {"Level": {"int": 7}}})";

void Record(const std::string& path) {
    replay::Recorder r;
    replay::Header h;
    h.build = replay::BuildVersion();
    std::string error;
    ASSERT_TRUE(r.Open(path, h, &error)) << error;
    r.Frame(1.0f / 60);
    ASSERT_TRUE(r.Close({}));
}

class WrittenFiles : public CaptureTest {};

TEST_F(WrittenFiles, LinksAtEveryNameTheGameWritesAreNeverFollowed) {
    const std::string d = dataDir();
    Outside outside;
    outside.LinkFrom(d + "/prefs.json", kPrefs);
    outside.LinkFrom(d + "/prefs.json.tmp" + std::to_string(::getpid()));
    outside.LinkFrom(d + "/gloam.log");
    outside.LinkFrom(ShotsDir() + "/screen_64x32_0.ppm");
    outside.LinkFrom(ShotsDir() + "/screen_64x32_1.ppm.part");
    outside.LinkFrom(d + "/run.gloamrec");
    outside.LinkFrom(d + "/run.gloamrec.tmp");
    RestartWorld();  // opens the log and the preferences through the links
    Install();
    Prefs::SetInt("Level", Prefs::GetInt("Level", 0) + 1);
    world().prefs().Flush();
    PressK();
    PressK();
    Log("a line for the log");
    world().log().SyncFile();
    Record(d + "/run.gloamrec");

    outside.ExpectUnchanged();
    // The final names are the game's own files now.
    ASSERT_TRUE(IsRegular(d + "/prefs.json"));
    EXPECT_THAT(Text(d + "/prefs.json"), ::testing::HasSubstr(R"("int": 8)"));
    ASSERT_TRUE(IsRegular(d + "/gloam.log"));
    EXPECT_THAT(Text(d + "/gloam.log"), ::testing::HasSubstr("a line for the log"));
    ASSERT_TRUE(IsRegular(d + "/run.gloamrec"));
    std::string error;
    EXPECT_TRUE(replay::ReadRecording(d + "/run.gloamrec", &error)) << error;
    // A capture never replaces anything: it steps past both links.
    EXPECT_TRUE(IsLink(ShotsDir() + "/screen_64x32_0.ppm"));
    EXPECT_TRUE(IsLink(ShotsDir() + "/screen_64x32_1.ppm.part"));
    EXPECT_THAT(Names(ShotsDir()),
                ::testing::IsSupersetOf({"screen_64x32_2.ppm", "screen_64x32_3.ppm"}));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(WrittenFiles, PermissionsAreTheGamesWhateverTheUmask) {
    OpenUmask open;
    // A log left world-writable by an older run is made the game's again.
    {
        std::ofstream(dataDir() + "/gloam.log") << "old\n";
        fs::permissions(dataDir() + "/gloam.log", fs::perms(0666));
    }
    RestartWorld();
    Install();
    Prefs::SetInt("Level", 3);
    world().prefs().Flush();
    PressK();
    Record(dataDir() + "/run.gloamrec");
    EXPECT_EQ(Mode(dataDir() + "/prefs.json"), 0600u);
    EXPECT_EQ(Mode(dataDir() + "/gloam.log"), 0644u);
    EXPECT_EQ(Mode(ShotsDir()), 0755u);
    EXPECT_EQ(Mode(ShotsDir() + "/screen_64x32_0.ppm"), 0644u);
    EXPECT_EQ(Mode(dataDir() + "/run.gloamrec"), 0644u);

    // A data directory the game makes itself is the player's alone.
    const std::string fresh = dataDir() + "/new/gloam";
    WorldOptions o;
    o.dataDir = fresh;
    o.echoLog = false;
    {
        World w(o);
        w.prefs().SetInt("Level", 2);
        w.prefs().Flush();
    }
    EXPECT_EQ(Mode(dataDir() + "/new"), 0700u);
    EXPECT_EQ(Mode(fresh), 0700u);
    EXPECT_EQ(Mode(fresh + "/gloam.log"), 0644u);
    EXPECT_EQ(Mode(fresh + "/prefs.json"), 0600u);
}

class WrittenShaderCache : public GlTest {};

TEST_F(WrittenShaderCache, EntriesNeverFollowLinksAndKeepTheirModes) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "this driver hands out no program binaries";
    OpenUmask open;
    const std::string dir = dataDir() + "/cache";
    std::string error;
    {
        gl::Programs first;
        first.SetCacheDir(dir);
        ASSERT_TRUE(first.Build(&error)) << error;
    }
    std::vector<std::string> entries = ListFiles(dir, "*.bin");
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(Mode(dir), 0755u);
    Outside outside;
    for (const std::string& e : entries) {
        EXPECT_EQ(Mode(dir + "/" + e), 0644u) << e;
        outside.LinkFrom(dir + "/" + e);
        outside.LinkFrom(dir + "/" + e + ".tmp");
    }
    {
        gl::Programs second;  // finds links, compiles and stores afresh
        second.SetCacheDir(dir);
        ASSERT_TRUE(second.Build(&error)) << error;
        EXPECT_EQ(second.cache().stats().compiled, int(entries.size()));
    }
    outside.ExpectUnchanged();
    for (const std::string& e : entries) {
        EXPECT_TRUE(IsRegular(dir + "/" + e)) << e;
        EXPECT_EQ(Mode(dir + "/" + e), 0644u) << e;
    }
    gl::Programs third;
    third.SetCacheDir(dir);
    ASSERT_TRUE(third.Build(&error)) << error;
    EXPECT_EQ(third.cache().stats().loaded, int(entries.size()));
}

}  // namespace
}  // namespace gloam::testing
