// Recordings: a run replays exactly; damaged, truncated and foreign ones are refused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "backend/sdl/sdl_window.h"
#include "engine/core/world.h"
#include "game_runner.h"
#include "replay/recording.h"
#include "replay/replayer.h"
#include "stage.h"
#include "support/world_fixture.h"
#include "walkthrough/session.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored, so offsets found in the string match the file. A file
// that cannot be opened gives an empty string, not an error.
std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the next line can
// already read the file back. An existing file is replaced, which lets the loops below reuse one
// path.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Hands back the replayer's status, which the tests tell apart by number: 0 when the run matches,
// 1 when a forced run differs, 3 when the recording is refused.
int Replay(const std::string& file, bool verify = true, bool force = false,
           const std::string& content = "") {
    replay::ReplayOptions o;
    o.file = file;
    o.verify = verify;
    o.force = force;
    o.content = content;
    return replay::Replay(o);
}

class ReplayTest : public ::testing::Test {
protected:
    // The bot's run through level 1, kept as a recording.
    static void SetUpTestSuite() {
        // Recorded once and shared by the whole suite, so a test must only read this file and
        // write its altered copies to scratch_.
        file_ = new std::string(dir_.path() + "/level1.gloamrec");
        walkthrough::SessionOptions o;
        o.recordFile = *file_;
        ASSERT_EQ(walkthrough::RunWalkthroughs("level1", o), 0);
    }
    static void TearDownTestSuite() { delete file_; }
    static inline TempDir dir_;
    static inline std::string* file_ = nullptr;
    // Not static, so each test gets its own directory and no altered recording reaches another
    // test.
    TempDir scratch_;
};

TEST_F(ReplayTest, AWalkthroughRunReplaysMatchingEveryCheckpointTwice) {
    auto r = replay::ReadRecording(*file_, nullptr);
    ASSERT_TRUE(r);
    // These lower bounds keep a nearly empty recording from passing merely because it holds little
    // to compare.
    EXPECT_GT(r->frames.size(), 400u);
    EXPECT_GT(r->events.size(), 50u);
    EXPECT_GT(r->checkpoints.size(), 10u);
    EXPECT_EQ(Replay(*file_), 0);
    // The second pass, in the same process, would show anything the first one left behind that
    // changes a run.
    EXPECT_EQ(Replay(*file_), 0);
}

TEST_F(ReplayTest, DamagedOrTruncatedRecordingsAreRefusedWhole) {
    std::string text = Text(*file_);
    // Each case starts from the good text and breaks one thing, so every refusal has a single
    // cause.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", text.substr(0, text.size() / 2)},
        {"last line cut", text.substr(0, text.size() - 3)},
        {"a digit changed",
         [&] {
             std::string t = text;
             // The 7 is the length of the searched text, newline included, so the index lands on
             // the first character after "f 100 ".
             size_t at = t.find("\nf 100 ") + 7;
             // Any character but '0' turns into '0', and '0' into '1', so the text is sure to
             // change while its length stays the same.
             t[at] = t[at] == '0' ? '1' : '0';
             return t;
         }()},
        {"a line dropped",
         [&] {
             std::string t = text;
             size_t at = t.find("\ne ");
             // Erases from the newline before the event up to, but not including, the one after
             // it. "\ne 1\nf 2" becomes "\nf 2", leaving no blank line behind.
             t.erase(at, t.find('\n', at + 1) - at);
             return t;
         }()},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        std::string path = scratch_.path() + "/broken.gloamrec";
        Put(path, c.text);
        std::string error;
        EXPECT_FALSE(replay::ReadRecording(path, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(Replay(path), 3) << c.what;
    }
}

// A recording whose header lines were edited, signed again so that only the
// lines themselves can refuse it.
std::string Resigned(const std::string& text, const std::string& key, const std::string& line) {
    // Cuts off the end line, swaps the first line that starts with `key` for `line`, then writes a
    // new end line with the count and hash of the changed body. `key` cannot name the very first
    // line, since the search needs a newline before it.
    std::string body = text.substr(0, text.rfind("end "));
    size_t at = body.find("\n" + key) + 1;
    // The line's own newline stays, so the later lines keep the numbers the expected errors name.
    body.replace(at, body.find('\n', at) - at, line);
    long lines = std::count(body.begin(), body.end(), '\n');
    char end[64];
    // The hash is written as 16 hex digits padded with zeros. The longest possible line is well
    // within the 64 bytes.
    std::snprintf(end, sizeof end, "end %ld %016llx\n", lines,
                  static_cast<unsigned long long>(replay::Hash(body)));
    return body + end;
}

TEST_F(ReplayTest, ABrokenHeaderLineIsRefusedSayingWhere) {
    std::string text = Text(*file_);
    // Columns count from 1 at the start of the line, and "prefs " takes the first six. The 257th
    // bracket, one past the depth limit, is therefore at 6 + 257 = 263. The unclosed string makes
    // a line of 20 characters, so its error is at column 21, just past the end.
    struct Case {
        const char* key;
        std::string line, error;
    } cases[] = {
        {"prefs", "prefs " + std::string(100000, '['),
         "line 7: prefs: not valid JSON at column 263: nested deeper than 256"},
        {"prefs", "prefs \"{\\\"Level\\\": 2",
         "line 7: prefs: not valid JSON at column 21: invalid string: missing closing quote"},
        {"prefs", "prefs {\"Level\": 2}", "line 7: prefs: not a JSON string"},
        {"prefs", "prefs", "line 7: bad prefs"},
        {"build", "build", "line 2: bad build"},
        {"scene", "scene --", "line 4: bad scene"},
    };
    for (const Case& c : cases) {
        std::string path = scratch_.path() + "/header.gloamrec";
        Put(path, Resigned(text, c.key, c.line));
        std::string error;
        // The first case's line holds 100000 brackets, so only its start goes into a failure
        // message.
        EXPECT_FALSE(replay::ReadRecording(path, &error)) << c.line.substr(0, 40);
        EXPECT_NE(error.find(path + ": damaged: " + c.error), std::string::npos) << error;
        EXPECT_EQ(Replay(path), 3) << c.line.substr(0, 40);
    }
}

TEST_F(ReplayTest, AnotherContentIsRefusedUnlessForcedThenTheFirstDifferenceIsReported) {
    TempDir content;
    fs::copy(GLOAM_DATA_DIR, content.path(), fs::copy_options::recursive);
    std::string level = Text(content.path() + "/scenes/level1.json");
    // The key's table a little to the side: the run parts from the recording.
    size_t at = level.find("\"position\": [-2.8, 0.9, 0.5]");
    // Without this check a changed level file would make replace() throw instead of failing with a
    // clear message.
    ASSERT_NE(at, std::string::npos);
    // Both strings are 28 characters long, and only the last coordinate differs, 0.5 against 0.1.
    level.replace(at, 28, "\"position\": [-2.8, 0.9, 0.1]");
    Put(content.path() + "/scenes/level1.json", level);
    // The content check comes before the run and gives 3. With force the run goes ahead and its
    // mismatch gives 1.
    EXPECT_EQ(Replay(*file_, true, false, content.path()), 3);
    EXPECT_EQ(Replay(*file_, true, true, content.path()), 1);
}

TEST_F(ReplayTest, AnotherBuildIsRefused) {
    std::string text = Text(*file_);
    size_t at = text.find(replay::BuildVersion());
    ASSERT_NE(at, std::string::npos);
    text.replace(at, replay::BuildVersion().size(), "gloam 0.0 replay 0");
    // Re-seal it, so only the build differs.
    size_t endAt = text.rfind("end ");
    std::string body = text.substr(0, endAt);
    long lines = std::count(body.begin(), body.end(), '\n');
    char end[64];
    std::snprintf(end, sizeof end, "end %ld %016llx\n", lines,
                  static_cast<unsigned long long>(replay::Hash(body)));
    std::string path = scratch_.path() + "/old.gloamrec";
    Put(path, body + end);
    // The reader accepts the sealed file, so the 3 below comes from the build check and not from
    // damage.
    ASSERT_TRUE(replay::ReadRecording(path, nullptr));
    EXPECT_EQ(Replay(path), 3);
}

// A person's run through the window: the `player` pushes SDL events at
// whatever moments they come while 200 frames take what they take; the
// recording is kept in `dir`.
std::optional<replay::Recording> RecordWindowRun(const TempDir& dir,
                                                 const std::function<void()>& player) {
    // RunGame holds the calling thread until its frames are done, so the player needs a thread of
    // its own.
    GameOptions o;
    o.world.dataDir = dir.path();
    o.world.echoLog = false;
    o.scene = 1;
    // The frames must outlast the player's script, about 1.8 s of sleeps in the longer one, or its
    // last events come too late to be recorded.
    o.frames = 200;
    o.recordFile = dir.path() + "/manual.gloamrec";
    std::thread t(player);
    int status = RunGame(o);
    // Joined before anything is checked, because destroying a thread that is still joinable ends
    // the program.
    t.join();
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void.
    EXPECT_EQ(status, 0);
    return replay::ReadRecording(o.recordFile, nullptr);
}

// SDL copies the event into its queue and allows pushing from any thread, so a local event sent
// from the player's thread is enough.
void PushKey(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
}

// SDL touch positions run from 0 to 1 across the window. The constant finger id ties down, motion
// and up into one touch.
void PushFinger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void PushPadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

void PushPadButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(button);
    SDL_PushEvent(&e);
}

int Count(const replay::Recording& r, InputEvent::Type type) {
    return int(
        std::count_if(r.events.begin(), r.events.end(),
                      [&](const replay::Recording::Event& e) { return e.event.type == type; }));
}

TEST(ManualReplay, ARunThroughTheWindowReplaysCleanTwice) {
    if (!DisplayAvailable(nullptr)) GTEST_SKIP() << "no display";
    TempDir dir;
    auto r = RecordWindowRun(dir, [] {
        using namespace std::chrono_literals;
        std::this_thread::sleep_for(500ms);
        PushKey(SDLK_w, true);
        std::this_thread::sleep_for(700ms);
        PushKey(SDLK_a, true);
        PushFinger(SDL_FINGERDOWN, 0.7f, 0.4f);
        // Twenty moves from 0.70 to 0.89, 15 ms apart, make a drag of about 0.3 s while W and A
        // are both held.
        for (int i = 0; i < 20; ++i) {
            PushFinger(SDL_FINGERMOTION, 0.7f + 0.01f * float(i), 0.4f);
            std::this_thread::sleep_for(15ms);
        }
        PushFinger(SDL_FINGERUP, 0.9f, 0.4f);
        PushKey(SDLK_a, false);
        std::this_thread::sleep_for(300ms);
        PushKey(SDLK_w, false);
    });
    ASSERT_TRUE(r);
    // Four key changes plus the finger's down and up make six, so the bound does not depend on how
    // many motions are recorded.
    EXPECT_GE(r->events.size(), 6u);
    std::string file = dir.path() + "/manual.gloamrec";
    EXPECT_EQ(Replay(file), 0);
    EXPECT_EQ(Replay(file), 0);
}

// The same with a gamepad: sticks walk and look, the back button opens the
// pause panel and the d-pad and south button close it again.
TEST(ManualReplay, AGamepadRunReplaysToTheSameDigests) {
    if (!DisplayAvailable(nullptr)) GTEST_SKIP() << "no display";
    TempDir dir;
    auto r = RecordWindowRun(dir, [] {
        using namespace std::chrono_literals;
        std::this_thread::sleep_for(400ms);
        // SDL's vertical stick axis is negative upward, so this pushes the left stick fully
        // forward.
        PushPadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
        PushPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
        std::this_thread::sleep_for(500ms);
        PushPadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
        std::this_thread::sleep_for(250ms);
        PushPadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        PushPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        PushPadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        PushPadButton(SDL_CONTROLLER_BUTTON_B, true);
        std::this_thread::sleep_for(100ms);
        PushPadButton(SDL_CONTROLLER_BUTTON_B, false);
        std::this_thread::sleep_for(100ms);
        PushPadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);  // Resume
        PushPadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        std::this_thread::sleep_for(100ms);
        PushPadButton(SDL_CONTROLLER_BUTTON_A, true);
        PushPadButton(SDL_CONTROLLER_BUTTON_A, false);
    });
    ASSERT_TRUE(r);
    // Six axis changes are pushed and five are enough, while all three presses and releases must
    // be there.
    EXPECT_GE(Count(*r, InputEvent::Type::PadAxis), 5);
    EXPECT_GE(Count(*r, InputEvent::Type::PadButtonDown), 3);
    EXPECT_GE(Count(*r, InputEvent::Type::PadButtonUp), 3);
    std::string file = dir.path() + "/manual.gloamrec";
    EXPECT_EQ(Replay(file), 0);
    EXPECT_EQ(Replay(file), 0);
}

}  // namespace
}  // namespace gloam::testing
