// Files that are no regular file, or far too large, where the game expects
// its own: each reader refuses them at once, without reading a byte or
// waiting on a pipe, with one warning or problem saying why; a preferences
// file is set aside and the defaults used. Each kind is tried in a child
// process, so a reader that hangs (as on a pipe) fails the test instead of
// stopping it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/scene/loader.h"
#include "engine/services/prefs_store.h"
#include "engine/services/settings.h"
#include "platform/files.h"
#include "replay/recording.h"
#include "support/child_process.h"
#include "support/world_fixture.h"
#include "walkthrough/walkthrough.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

enum class Kind { Pipe, DeviceLink, Socket, Oversized };

struct KindCase {
    Kind kind;
    const char* name;
    const char* says;  // in every refusal
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

const KindCase kKinds[] = {
    {Kind::Pipe, "pipe", "a pipe, not a regular file"},
    {Kind::DeviceLink, "link to /dev/zero", "a device, not a regular file"},
    {Kind::Socket, "socket", "a socket, not a regular file"},
    {Kind::Oversized, "oversized", "bytes, more than"},
};

// Puts the hostile thing at `path`. An oversized file of a small kind is
// valid, padded with blanks one byte past the limit, so only its size is
// wrong; the large kinds are left sparse (zeros) to spare the disk.
void Plant(Kind kind, const std::string& path, const std::string& valid, uint64_t limit) {
    fs::create_directories(fs::path(path).parent_path());
    switch (kind) {
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Kind::DeviceLink:
            fs::create_symlink("/dev/zero", path);
            break;
        case Kind::Socket: {
            int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            ASSERT_LT(path.size(), sizeof a.sun_path);
            std::copy(path.begin(), path.end(), a.sun_path);
            ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
            ::close(s);  // the name stays, as a socket no one listens on
            break;
        }
        case Kind::Oversized: {
            std::ofstream(path, std::ios::binary) << valid;
            ASSERT_EQ(::truncate(path.c_str(), off_t(limit + 1)), 0);
            if (limit > (uint64_t(16) << 20)) break;
            int fd = ::open(path.c_str(), O_WRONLY);
            std::string blanks(1 << 16, ' ');
            for (uint64_t at = valid.size(); at < limit + 1; at += blanks.size())
                ASSERT_GT(::pwrite(fd, blanks.data(),
                                   std::min<uint64_t>(blanks.size(), limit + 1 - at), off_t(at)),
                          0);
            ::close(fd);
            break;
        }
    }
}

const std::string kPrefs =
    R"({"format": "gloam-prefs", "version": 1, "values": {"Level": {"int": 7}}})";
const std::string kScene = R"({"objects": []})";
const std::string kSettings =
    R"({"adsGameId": "1234567", "storeLink": "https://store.example.com/x"})";

// Every reader in turn on its hostile file; what each said goes to `report`,
// one line per warning or problem, each led by the reader's name.
void ReadEverything(const std::string& d, const std::string& report) {
    std::ofstream out(report);
    PrefsStore prefs;
    prefs.Open(d + "/data", [&](const std::string& w) { out << "prefs: " << w << "\n"; });
    int level = 0;
    if (prefs.GetInt("Level", level)) out << "prefs: kept Level\n";
    ReadSettings(d + "/settings.json",
                 [&](const std::string& w) { out << "settings: " << w << "\n"; });
    SceneLoader loader(d + "/content");
    std::vector<SceneProblem> problems;
    ScenePlan plan;
    loader.Prepare(d + "/content/scenes/level1.json", plan, problems);
    for (auto& p : problems) out << "scene: " << p.Line() << "\n";
    problems.clear();
    SceneIndex index;
    index.Read(d + "/content/scenes/index.json", problems);
    for (auto& p : problems) out << "scene list: " << p.Line() << "\n";
    std::vector<walkthrough::Problem> walk;
    walkthrough::Read(d + "/level1.walk.json", walk);
    for (auto& p : walk) out << "walkthrough: " << p.Line() << "\n";
    std::string error;
    if (!replay::ReadRecording(d + "/run.gloamrec", &error)) out << "recording: " << error << "\n";
}

// The reader's lines in the report.
std::vector<std::string> Said(const std::string& report, const std::string& reader) {
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (l.rfind(reader + ": ", 0) == 0) lines.push_back(l);
    return lines;
}

// Runs `job` in a child; false when it has not ended after `seconds` (it is killed).
bool EndsWithin(const std::function<void()>& job, int seconds) {
    pid_t child = ::fork();
    if (child == 0) {
        job();
        ::_exit(0);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class RefusedFiles : public ::testing::TestWithParam<KindCase> {};

TEST_P(RefusedFiles, EveryReaderRefusesAtOnceWithOneWarning) {
    const KindCase& c = GetParam();
    TempDir dir;
    const std::string d = dir.path();
    fs::create_directories(d + "/content/prefabs");
    Plant(c.kind, d + "/data/prefs.json", kPrefs, FileKinds::Preferences.limit);
    Plant(c.kind, d + "/settings.json", kSettings, FileKinds::Settings.limit);
    Plant(c.kind, d + "/content/scenes/level1.json", kScene, FileKinds::Scene.limit);
    Plant(c.kind, d + "/content/scenes/index.json", R"({"scenes": []})", FileKinds::Scene.limit);
    Plant(c.kind, d + "/level1.walk.json", R"({"steps": []})", FileKinds::Walkthrough.limit);
    Plant(c.kind, d + "/run.gloamrec", "gloam-recording 1\n", FileKinds::Recording.limit);
    const std::string report = d + "/report.txt";
    // Generous: a refusal takes microseconds; a pipe read blocks for ever.
    ASSERT_TRUE(EndsWithin([&] { ReadEverything(d, report); }, 30))
        << "a reader hung or crashed on the " << c.name;

    for (const char* reader :
         {"prefs", "settings", "scene", "scene list", "walkthrough", "recording"}) {
        std::vector<std::string> said = Said(report, reader);
        ASSERT_EQ(said.size(), 1u) << reader << " on the " << c.name;
        EXPECT_THAT(said[0], HasSubstr(c.says)) << reader;
    }
    // The preferences: set aside as damaged, defaults used.
    EXPECT_THAT(Said(report, "prefs")[0], HasSubstr("is damaged"));
    EXPECT_THAT(Said(report, "prefs")[0], HasSubstr("defaults are used"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(d + "/data/prefs.json")));
    int aside = 0;
    for (auto& e : fs::directory_iterator(d + "/data"))
        aside += e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1) << "the " << c.name << " itself was moved aside";

    // gloam validate on the same preferences file: its fault and status 1, at once.
    Plant(c.kind, d + "/again/prefs.json", kPrefs, FileKinds::Preferences.limit);
    Outcome r = RunCommand(
        "timeout 30 " + std::string(GLOAM_GLOAM_EXE) + " validate " + d + "/again/prefs.json", d);
    EXPECT_EQ(r.status, 1) << r.text;
    EXPECT_THAT(r.text, HasSubstr(d + "/again/prefs.json: cannot read the file ("));
    EXPECT_THAT(r.text, HasSubstr(c.says));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedFiles, ::testing::ValuesIn(kKinds), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
}  // namespace gloam::testing
