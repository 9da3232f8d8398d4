// The game in a real window on a virtual X screen: it opens, draws a frame
// that is not black, answers the keyboard, and can be photographed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/gl_fixture.h"
#include "engine/scene/loader.h"
#include "engine/ui/ui_layout.h"

// Starts the built game as a child process on a private Xvfb screen and judges it from outside, by
// screenshots, log, stored settings, window geometry and exit status. Window owns the server, the
// game and a temporary data directory; the fixtures derived from it add xdotool input and
// full-screen checks. LayOut loads the same scene inside the test to learn where to click. Tests
// wait for a lit frame before sending input, and FindWindow must succeed before any helper that
// uses window_. The last tests run the command line without a display.
extern char** environ;

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

// Looks in three fixed directories and not in PATH. The result is a full path, which Child needs,
// or empty, which callers take as a reason to skip.
std::string Which(const std::string& prog) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (fs::exists(fs::path(dir) / prog)) return (fs::path(dir) / prog).string();
    return {};
}

// A child process with its own environment, ended (if still running) on destruction.
class Child {
public:
    // The arrays given to posix_spawn point into the strings of argv and env, which are taken by
    // value and so can be changed and live until the call returns. posix_spawn does not search
    // PATH, so argv[0] has to be a path.
    Child(std::vector<std::string> argv, std::vector<std::string> env) {
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(s.data());
        // Both arrays must end in a null pointer; that is how their length is known.
        a.push_back(nullptr);
        // Our settings replace inherited ones of the same name (getenv takes the first).
        for (char** p = environ; *p; ++p) {
            std::string_view kv(*p);
            bool replaced = false;
            // Names are compared with their '=' included: DISPLAY=:0 and DISPLAY=:141 both give
            // "DISPLAY=", while a longer name that starts the same does not match.
            for (auto& s : env)
                if (kv.substr(0, kv.find('=') + 1) ==
                    std::string_view(s).substr(0, s.find('=') + 1))
                    replaced = true;
            if (!replaced) e.push_back(*p);
        }
        for (auto& s : env) e.push_back(s.data());
        e.push_back(nullptr);
        // After a failed start pid_ is -1, so Running says false and Wait gives -1 without
        // touching any process.
        if (posix_spawn(&pid_, a[0], nullptr, nullptr, a.data(), e.data()) != 0) pid_ = -1;
    }
    ~Child() { Stop(); }
    // This also collects the child once it has ended and forgets its pid, so no later signal can
    // hit another process that got the same number. The exit status is lost then, and a Wait after
    // that returns -1.
    bool Running() {
        if (pid_ <= 0) return false;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    // Waits for the exit; the exit status, or -1.
    int Wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // A child ended by a signal has no exit status and gives -1 as well.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Asks with SIGTERM, gives the child 50 looks of 20 ms, about a second, and then kills it.
    void Stop() {
        if (!Running()) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && Running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Running()) kill(pid_, SIGKILL);
        // Collects a killed child so that no zombie stays behind. It returns at once when Running
        // has already done so.
        Wait();
    }

private:
    pid_t pid_ = -1;
};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = Which("Xvfb");
        import_ = Which("import");
        if (xvfb_.empty() || import_.empty())
            GTEST_SKIP() << "Xvfb or import is missing (scripts/setup.sh installs them)";
        // A display number of our own, so parallel runs do not meet.
        for (int n = 140 + int(getpid() % 200); n < 400; ++n)
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
                !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                display_ = ":" + std::to_string(n);
                break;
            }
        server_ =
            std::make_unique<Child>(std::vector<std::string>{xvfb_, display_, "-screen", "0",
                                                             "1920x1080x24", "-nolisten", "tcp"},
                                    std::vector<std::string>{});
        for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + display_.substr(1)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists("/tmp/.X11-unix/X" + display_.substr(1))) << "Xvfb did not start";
    }
    void TearDown() override {
        game_.reset();
        server_.reset();
    }
    std::vector<std::string> Env() {
        return {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null"};
    }
    void StartGame(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv{GLOAM_GLOAM_EXE, "--data-dir", data_.path(), "--size",
                                      "1280x720"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        game_ = std::make_unique<Child>(argv, Env());
    }
    // A screenshot of the whole virtual screen.
    bool Shot(const std::string& file, std::vector<uint8_t>& px, int& w, int& h) {
        Child c({import_, "-display", display_, "-window", "root", file}, Env());
        return c.Wait() == 0 && ReadPng(file, w, h, px);
    }
    // The share of pixels that are not (nearly) black.
    static double Lit(const std::vector<uint8_t>& px, int above = 60) {
        size_t lit = 0;
        for (size_t i = 0; i + 2 < px.size(); i += 3)
            if (px[i] + px[i + 1] + px[i + 2] > above) ++lit;
        return px.empty() ? 0 : double(lit) / double(px.size() / 3);
    }
    // Screenshots until one shows a lit window, up to `seconds`.
    double WaitForLitFrame(const std::string& file, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        double lit = 0;
        while (std::chrono::steady_clock::now() < end && game_->Running()) {
            std::vector<uint8_t> px;
            int w, h;
            if (Shot(file, px, w, h) && (lit = Lit(px)) > 0.05) return lit;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return lit;
    }

    TempDir data_;
    std::string xvfb_, import_, display_;
    std::unique_ptr<Child> server_, game_;
};

TEST_F(Window, GameOpensAWindowThatShowsAFrame) {
    StartGame();
    std::string shot = (fs::path(GLOAM_TEST_BINARY_DIR) / "window_first_frame.png").string();
    double lit = WaitForLitFrame(shot, 30);
    EXPECT_GT(lit, 0.05) << "the window stayed black; see " << shot;
    EXPECT_TRUE(game_->Running()) << "the game ended on its own";
}

// Where a scene's on-screen elements are in a 1280x720 window, x11 pixels
// from the top-left corner: the scene is loaded and laid out as the game does it.
struct Layout {
    // Keyed by the paths given to LayOut; At throws for a path that was not asked for.
    std::map<std::string, UiRect> rects;
    // tx is how far across the element the point lies, 0 at its left edge and 1 at its right. The
    // layout counts y upward and X11 downward, hence the 720 minus y.
    std::pair<int, int> At(const std::string& path, float tx = 0.5f) const {
        const UiRect& r = rects.at(path);
        return {int(r.min.x + r.Size().x * tx), 720 - int(r.Centre().y)};
    }
};

// False when the scene does not load or lacks one of `paths` (under `root`).
bool LayOut(int buildIndex, const char* root, std::initializer_list<const char*> paths,
            Layout& out) {
    // A directory of its own keeps this world apart from the game's log and settings.
    TempDir dir;
    WorldOptions o;
    o.dataDir = dir.path();
    o.echoLog = false;
    World world(o);
    if (!SceneLoader(GLOAM_DATA_DIR).LoadIndex(world, buildIndex)) return false;
    world.Frame(0.0f);
    // The rectangles are in pixels of this size, so they hold for the game's window only while it
    // is 1280x720.
    LayoutCanvases(world, 1280, 720);
    GameObject* top = world.FindObject(root);
    for (const char* path : paths) {
        // A missing root or path ends in a null element here and makes the function return false
        // rather than crash.
        GameObject* g = top ? top->FindPath(path).TryGet() : nullptr;
        UiElement* e = g ? g->FindPtr<UiElement>() : nullptr;
        if (!e) return false;
        out.rects[path] = ScreenRect(*e);
    }
    return true;
}

TEST_F(Window, ContinueOnTheMenuLeadsIntoALitLevel) {
    std::string xdotool = Which("xdotool");
    if (xdotool.empty()) GTEST_SKIP() << "xdotool is missing (scripts/setup.sh installs it)";
    Layout menuAt;
    ASSERT_TRUE(LayOut(0, "Menu", {"Main/Continue"}, menuAt)) << "the menu has no continue button";
    auto [x, y] = menuAt.At("Main/Continue");
    StartGame();
    fs::path out(GLOAM_TEST_BINARY_DIR);
    std::string menuShot = (out / "window_menu.png").string(),
                levelShot = (out / "window_level1.png").string();
    ASSERT_GT(WaitForLitFrame(menuShot, 30), 0.05) << "the menu never showed; see " << menuShot;
    std::vector<uint8_t> menu, level;
    int w, h;
    // Taken again because WaitForLitFrame gives back a share and not the pixels. This is the
    // picture that later ones are compared with.
    ASSERT_TRUE(Shot(menuShot, menu, w, h));
    // One xdotool run does it all: --sync waits for the window, %1 stands for the first one found,
    // and the coordinates count from its corner.
    Child click({xdotool, "search", "--sync", "--name", "^Gloam$", "mousemove", "--window", "%1",
                 std::to_string(x), std::to_string(y), "click", "1"},
                Env());
    ASSERT_EQ(click.Wait(), 0) << "xdotool could not click the window";
    // The transition fades, then the level loads: wait for a lit frame unlike the menu.
    auto changedShare = [&] {
        // Red and green are enough to tell the pictures apart here. Both sizes bound the loop, so
        // pictures of different length are compared as far as both go.
        size_t changed = 0;
        for (size_t i = 0; i + 2 < level.size() && i + 2 < menu.size(); i += 3)
            if (std::abs(int(level[i]) - int(menu[i])) +
                    std::abs(int(level[i + 1]) - int(menu[i + 1])) >
                40)
                ++changed;
        return level.empty() ? 0.0 : double(changed) / double(level.size() / 3);
    };
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both conditions are needed: a black frame in the fade already differs from the menu, and the
    // menu itself is lit.
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(Shot(levelShot, level, w, h));
    } while ((changedShare() < 0.05 || Lit(level) < 0.05) &&
             std::chrono::steady_clock::now() < end);
    // A moment later still: not a frame caught in the middle of the fade.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Shot(levelShot, level, w, h));
    EXPECT_GT(Lit(level), 0.05) << "the level is black or empty; see " << levelShot;
    EXPECT_GT(changedShare(), 0.05) << "still the menu; see " << levelShot;
    EXPECT_TRUE(game_->Running());
}

class PlayedWindow : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to look for
        // it and stop too.
        if (IsSkipped()) return;
        xdotool_ = Which("xdotool");
        if (xdotool_.empty()) GTEST_SKIP() << "xdotool is missing (scripts/setup.sh installs it)";
    }
    // xdotool's words, run against the game's window.
    bool Do(std::vector<std::string> words) {
        std::vector<std::string> argv{xdotool_};
        argv.insert(argv.end(), words.begin(), words.end());
        // Waits for xdotool to end, so commands reach the game in the order they are given.
        return Child(argv, Env()).Wait() == 0;
    }
    // The position counts from the window's corner, so window_ must have been found.
    bool MoveTo(std::pair<int, int> at) {
        return Do({"mousemove", "--window", window_, std::to_string(at.first),
                   std::to_string(at.second)});
    }
    bool ClickAt(std::pair<int, int> at) {
        if (!MoveTo(at)) return false;
        // Gives the game time to see the pointer arrive before the button goes down.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return Do({"click", "1"});
    }
    std::string Read(const std::string& file) {
        // A file that does not exist yet reads as empty text, so callers can poll for it.
        std::ifstream in(data_.path() + "/" + file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Waits for `text` in the game's log, doing `poke` between looks.
    bool WaitForLog(const std::string& text, double seconds, std::function<void()> poke = {}) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && game_->Running()) {
            // The whole log is searched from its start, so a text that was logged earlier in the
            // test also counts.
            if (Read("gloam.log").find(text) != std::string::npos) return true;
            if (poke) poke();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        // One last look, for text written during the final pause or just before the game ended.
        return Read("gloam.log").find(text) != std::string::npos;
    }
    bool FindWindow() {
        for (int i = 0; i < 100; ++i) {
            // Child does not capture output, so a shell writes the id to a file in the data
            // directory. head keeps the first window when several match.
            Child c({"/bin/sh", "-c",
                     xdotool_ + " search --name '^Gloam$' | head -1 > " + data_.path() + "/wid"},
                    Env());
            c.Wait();
            std::string id = Read("wid");
            while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
            // The id is stored and true returned in one statement; the comma yields its right
            // side.
            if (!id.empty()) return window_ = id, true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t changed = 0;
        // Adds up the differences of all three channels, so a change in blue counts too. A pixel
        // has to differ by more than 30 in total, which hides small noise.
        for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
            if (std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) +
                    std::abs(int(a[i + 2]) - int(b[i + 2])) >
                30)
                ++changed;
        return a.empty() ? 0.0 : double(changed) / double(a.size() / 3);
    }
    // Pictures until one differs from `before` by `share`, up to `seconds`; the last share.
    double WaitForChange(const std::vector<uint8_t>& before, const std::string& name, double share,
                         double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        double changed = 0;
        do {
            // If the screenshot fails the picture is empty, the share is 0 and the loop simply
            // tries again.
            changed = Changed(before, Picture(name));
            if (changed > share) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < end);
        return changed;
    }
    // The file stays in the test's build directory, where it can be looked at after a failure.
    std::vector<uint8_t> Picture(const std::string& name) {
        std::vector<uint8_t> px;
        int w, h;
        Shot((fs::path(GLOAM_TEST_BINARY_DIR) / name).string(), px, w, h);
        return px;
    }
    std::string xdotool_, window_;
};

TEST_F(PlayedWindow, AMouseAndKeysPlayTheLevelsControls) {
    Layout at;
    ASSERT_TRUE(LayOut(1, "HUD",
                       {"StickBase/Knob", "PauseButton", "PausePanel/Controls", "PausePanel/Resume",
                        "PausePanel/Settings", "SettingsPanel/TouchControls", "SettingsPanel/Back",
                        "ControlsPanel/Volume", "ControlsPanel/Back"},
                       at))
        << "level 1 lacks one of its controls";
    StartGame({"--scene", "1", "--editor"});
    ASSERT_GT(WaitForLitFrame((fs::path(GLOAM_TEST_BINARY_DIR) / "played_start.png").string(), 30),
              0.05);
    ASSERT_TRUE(FindWindow());
    Do({"windowfocus", "--sync", window_});
    MoveTo({640, 360});

    // Walk to the key with the keys; a click with the cursor captured takes it.
    auto hold = [&](const char* key, int ms) {
        Do({"keydown", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        Do({"keyup", key});
    };
    // Long holds with walls for stops: a loaded machine's slow frames (each
    // counts at most 0.1 s) shorten the walk. Right to the west wall, inside the
    // key's zone; forward, still inside it.
    hold("d", 1500);
    hold("w", 700);
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/KeyPrompt", 8, [&] {
        Do({"click", "1"});
    })) << "the click did not press the key's prompt";

    // The captured mouse turns the view with no button held.
    std::vector<uint8_t> before = Picture("played_look_before.png");
    for (int i = 0; i < 6; ++i) {
        Do({"mousemove_relative", "--", "60", "0"});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(WaitForChange(before, "played_look_after.png", 0.05, 5), 0.05)
        << "the view did not turn";

    // The on-screen stick turned on in the settings keeps the cursor free: it
    // walks with a mouse drag.
    Do({"key", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const char* path : {"PausePanel/Settings", "SettingsPanel/TouchControls",
                             "SettingsPanel/Back", "PausePanel/Resume"}) {
        ClickAt(at.At(path));
        EXPECT_TRUE(WaitForLog(std::string("UI: pressed HUD/") + path, 5)) << path;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    before = Picture("played_stick_before.png");
    auto knob = at.At("StickBase/Knob");
    MoveTo(knob);
    Do({"mousedown", "1"});
    // Down: back, away from the key's table that the walk forward ended at.
    for (int i = 1; i <= 5; ++i) MoveTo({knob.first, knob.second + 20 * i});
    double walked = WaitForChange(before, "played_stick_after.png", 0.03, 5);
    Do({"mouseup", "1"});
    EXPECT_GT(walked, 0.03) << "dragging the stick did not walk";

    // The pause button, the pause panel's controls button, the volume slider, back, resume.
    ClickAt(at.At("PauseButton"));
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/PauseButton", 5));
    ClickAt(at.At("PausePanel/Controls"));
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/PausePanel/Controls", 5));
    ClickAt(at.At("ControlsPanel/Volume", 0.25f));  // a quarter of -40 to 0
    bool stored = false;
    for (int i = 0; i < 30 && !stored; ++i) {
        std::string prefs = Read("prefs.json");
        size_t key = prefs.find("\"MusicVolume\"");
        stored = key != std::string::npos && prefs.find("-30.0", key) != std::string::npos;
        if (!stored) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(stored) << Read("prefs.json");
    Picture("played_controls.png");
    ClickAt(at.At("ControlsPanel/Back"));
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/ControlsPanel/Back", 5));
    ClickAt(at.At("PausePanel/Resume"));
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/PausePanel/Resume", 5));
    EXPECT_TRUE(game_->Running());
}

// A desktop player's Escape and keyboard, and a click on a panel that
// appears while the cursor is captured. The development mode logs each press.
class DeskWindow : public PlayedWindow {
protected:
    // Keys by their X names ("Down", "Return", "Escape"), a moment apart.
    void Keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            Do({"key", "--window", window_, k});
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    bool Start(std::vector<std::string> args, const char* shot) {
        StartGame(std::move(args));
        if (WaitForLitFrame((fs::path(GLOAM_TEST_BINARY_DIR) / shot).string(), 30) < 0.05)
            return false;
        if (!FindWindow()) return false;
        Do({"windowfocus", "--sync", window_});
        return true;
    }
    // Waits up to `seconds` for the game to end on its own.
    bool Ended(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (game_->Running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return !game_->Running();
    }
};

TEST_F(DeskWindow, EscapePausesALevelClosesOptionsAndAsksBeforeQuitting) {
    ASSERT_TRUE(Start({"--scene", "1", "--editor"}, "desk_level.png"));
    MoveTo({640, 360});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Paused, a held W walks nowhere: the picture stands still.
    Keys({"Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<uint8_t> paused = Picture("desk_paused.png");
    Do({"keydown", "--window", window_, "w"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    std::vector<uint8_t> held = Picture("desk_paused_held_w.png");
    Do({"keyup", "--window", window_, "w"});
    EXPECT_LT(Changed(paused, held), 0.002) << "the level went on behind the pause panel";
    // Escape again is back to the game, where W walks.
    Keys({"Escape"});
    Do({"keydown", "--window", window_, "w"});
    double walked = WaitForChange(held, "desk_resumed_w.png", 0.05, 5);
    Do({"keyup", "--window", window_, "w"});
    EXPECT_GT(walked, 0.05) << "Escape did not resume the level";
    game_.reset();

    // In the menu: Escape closes Options, then asks before quitting.
    Layout at;
    ASSERT_TRUE(LayOut(0, "Menu", {"Main/OptionsButton", "QuitConfirm/Panel/Yes"}, at));
    ASSERT_TRUE(Start({"--editor"}, "desk_menu.png"));
    ClickAt(at.At("Main/OptionsButton"));
    ASSERT_TRUE(WaitForLog("UI: pressed Menu/Main/OptionsButton", 5));
    Keys({"Escape"});
    EXPECT_TRUE(WaitForLog("UI: pressed Menu/Options/Back", 5)) << "Escape did not close Options";
    Keys({"Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Picture("desk_quit_question.png");
    EXPECT_TRUE(game_->Running()) << "Escape quit without asking";
    Keys({"Escape"});  // stay
    EXPECT_TRUE(WaitForLog("UI: pressed Menu/QuitConfirm/Panel/No", 5));
    Keys({"Escape"});
    ClickAt(at.At("QuitConfirm/Panel/Yes"));
    EXPECT_TRUE(WaitForLog("UI: pressed Menu/QuitConfirm/Panel/Yes", 5));
    EXPECT_TRUE(Ended(10)) << "the question's Quit did not end the game";
}

TEST_F(DeskWindow, TheStarPanelTakesAClickFromACapturedCursor) {
    // A copy of the game whose level 19 keeps its star a step ahead of the start.
    TempDir content;
    fs::copy(GLOAM_DATA_DIR, content.path(), fs::copy_options::recursive);
    std::string level = content.path() + "/scenes/level19.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(level));
    // Wherever the level starts, the star goes 1.8 m ahead of the player's facing.
    float px = 0, pz = 0, yaw = 180;
    for (auto& o : scene["objects"])
        if (o.value("name", "") == "Player") {
            px = o["position"][0], pz = o["position"][2];
            if (o.contains("rotation")) yaw = o["rotation"][1];
        }
    const float rad = yaw * 3.14159265f / 180;
    bool placed = false;
    for (auto& o : scene["objects"])
        if (o.value("name", "") == "Star")
            o["position"] = {px + 1.8f * std::sin(rad), 1.1, pz + 1.8f * std::cos(rad)},
            placed = true;
    ASSERT_TRUE(placed) << "level 19 has no star";
    std::ofstream(level) << scene.dump();
    Layout at;
    ASSERT_TRUE(LayOut(19, "HUD", {"StarPanel/ButtonAd"}, at));

    ASSERT_TRUE(
        Start({"--content", content.path(), "--scene", "19", "--editor"}, "desk_star_start.png"));
    MoveTo({640, 360});
    // The cursor is captured: the mouse turns the view.
    std::vector<uint8_t> before = Picture("desk_star_look_before.png");
    for (int i = 0; i < 4; ++i) Do({"mousemove_relative", "--", "40", "0"});
    EXPECT_GT(WaitForChange(before, "desk_star_look_after.png", 0.03, 5), 0.03)
        << "the cursor was not captured";
    for (int i = 0; i < 4; ++i) Do({"mousemove_relative", "--", "-40", "0"});
    // A step forward into the star's zone: its panel frees the cursor for a click.
    // Slow frames on a loaded machine walk less far, so the step is taken again
    // in short holds until the panel answers.
    auto step = [&](int ms) {
        Do({"keydown", "--window", window_, "w"});
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        Do({"keyup", "--window", window_, "w"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    step(900);
    Picture("desk_star_panel.png");
    auto click = [&] { ClickAt(at.At("StarPanel/ButtonAd")); };
    bool pressed = false;
    for (int tries = 0; tries < 5 && !pressed; ++tries) {
        if (tries > 0) step(250);
        click();
        pressed = WaitForLog("UI: pressed HUD/StarPanel/ButtonAd", 3, click);
    }
    EXPECT_TRUE(pressed) << "the star panel's button took no click";
}

TEST_F(DeskWindow, TheMainMenuAndThePausePanelByTheKeyboardAlone) {
    ASSERT_TRUE(Start({"--editor"}, "desk_keys_menu.png"));  // it logs every press
    MoveTo({5, 5});                                          // out of the way: the keys alone
    // Options and back, then New game.
    Keys({"Down", "Return"});
    EXPECT_TRUE(WaitForLog("UI: pressed Menu/Main/OptionsButton", 5));
    Picture("desk_keys_options.png");
    Keys({"Escape"});
    EXPECT_TRUE(WaitForLog("UI: pressed Menu/Options/Back", 5));
    Keys({"Up", "Return"});
    ASSERT_TRUE(WaitForLog("UI: pressed Menu/Main/Continue", 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));  // the fade and the load
    // The pause panel: settings and back, then the way to the main menu, asked first.
    Keys({"Escape", "Down", "Down", "Return"});
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/PausePanel/Settings", 5));
    Picture("desk_keys_settings.png");
    Keys({"Escape"});
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/SettingsPanel/Back", 5));
    Keys({"Down", "Return"});
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/PausePanel/MainMenu", 5));
    Picture("desk_keys_menu_question.png");
    Keys({"Right", "Return"});
    EXPECT_TRUE(WaitForLog("UI: pressed HUD/MenuConfirm/Panel/Yes", 5));
    // Back in the menu: Escape asks, and the question's Quit ends the game.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Keys({"Escape", "Right", "Return"});
    EXPECT_TRUE(WaitForLog("UI: pressed Menu/QuitConfirm/Panel/Yes", 5));
    EXPECT_TRUE(Ended(10)) << "the keys did not quit through the question";
}

class FullScreenWindow : public PlayedWindow {
protected:
    struct Geometry {
        // The defaults match neither geometry the test expects, so a failed query reads as "not
        // there yet".
        int x = -1, y = -1, w = 0, h = 0;
        bool operator==(const Geometry&) const = default;
        // Lets googletest print a mismatch in words instead of raw bytes.
        friend std::ostream& operator<<(std::ostream& o, const Geometry& g) {
            return o << g.w << "x" << g.h << " at " << g.x << "," << g.y;
        }
    };
    Geometry Now() {
        Child c({"/bin/sh", "-c",
                 xdotool_ + " getwindowgeometry --shell " + window_ + " > " + data_.path() +
                     "/geometry"},
                Env());
        c.Wait();
        Geometry g;
        std::ifstream in(data_.path() + "/geometry");
        for (std::string line; std::getline(in, line);) {
            auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string k = line.substr(0, eq);
            int v = std::atoi(line.c_str() + eq + 1);
            if (k == "X") g.x = v;
            if (k == "Y") g.y = v;
            if (k == "WIDTH") g.w = v;
            if (k == "HEIGHT") g.h = v;
        }
        return g;
    }
    // Waits for the window to take `want`; the geometry it last had.
    Geometry WaitFor(Geometry want, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        Geometry g = Now();
        while (!(g == want) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            g = Now();
        }
        return g;
    }
    bool StoredFull(bool on) {
        std::string prefs = Read("prefs.json");
        size_t key = prefs.find("\"SettingFullScreen\"");
        return key != std::string::npos &&
               prefs.find(on ? "1.0" : "0.0", key) < prefs.find('}', key);
    }
    // The lit share of the screen's bottom-right corner, outside any 1280x720 window.
    double CornerLit(const std::string& name) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!Shot((fs::path(GLOAM_TEST_BINARY_DIR) / name).string(), px, w, h) || w != 1920)
            return 0;
        std::vector<uint8_t> corner;
        for (int y = 960; y < h; ++y)
            corner.insert(corner.end(), px.begin() + (y * w + 1700) * 3,
                          px.begin() + (y * w + w) * 3);
        // Drawn at all, not bright: the screen the game does not cover stays
        // black, while the menu's room there is dim wood and shadow.
        return Lit(corner, 15);
    }
};

TEST_F(FullScreenWindow, TheSettingAndF11CoverTheScreenAndARestartKeepsIt) {
    // Serves twice, as the paths to lay out and as the order of the clicks, since each one opens
    // the way to the next.
    const auto clicks = {"Main/OptionsButton", "Options/Settings", "SettingsPanel/FullScreen"};
    Layout at;
    ASSERT_TRUE(LayOut(0, "Menu", clicks, at)) << "the menu lacks its way to full screen";
    // Windowed means centred on the screen: (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 = 180.
    const Geometry windowed{320, 180, 1280, 720}, full{0, 0, 1920, 1080};
    StartGame();
    ASSERT_GT(WaitForLitFrame((fs::path(GLOAM_TEST_BINARY_DIR) / "full_menu.png").string(), 30),
              0.05);
    ASSERT_TRUE(FindWindow());
    // Checked before anything is clicked, so the later geometry is known to be a change.
    EXPECT_EQ(WaitFor(windowed, 5), windowed);

    // Options, settings, full screen: the window covers the screen and the picture fills it.
    for (const char* path : clicks) {
        // The positions hold for the 1280x720 window, and it keeps that size until the last of
        // these clicks.
        ClickAt(at.At(path));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    EXPECT_EQ(WaitFor(full, 5), full);
    EXPECT_TRUE(StoredFull(true)) << Read("prefs.json");
    double lit = 0;
    // The window can have its new size before a frame fills it, so the corner is looked at up to
    // 20 times.
    for (int i = 0; i < 20 && (lit = CornerLit("full_on.png")) < 0.5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GT(lit, 0.5) << "the picture does not reach the screen's corner; see full_on.png";

    // F11 gives the window back where it was, and stores that.
    Do({"key", "--window", window_, "F11"});
    // The position is compared too, not just the size.
    EXPECT_EQ(WaitFor(windowed, 5), windowed);
    for (int i = 0; i < 20 && !StoredFull(false); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(StoredFull(false)) << Read("prefs.json");

    // F11 again, then a restart: the game starts covering the screen.
    Do({"key", "--window", window_, "F11"});
    EXPECT_EQ(WaitFor(full, 5), full);
    // The setting must be on disk before the game is ended, or the restart would have nothing to
    // read.
    for (int i = 0; i < 20 && !StoredFull(true); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Ends the first game before the next one starts. StartGame alone would create the new child
    // before the assignment ended the old one, and both would share the data directory.
    game_.reset();
    StartGame();
    ASSERT_GT(WaitForLitFrame((fs::path(GLOAM_TEST_BINARY_DIR) / "full_restart.png").string(), 30),
              0.05);
    ASSERT_TRUE(FindWindow());
    EXPECT_EQ(WaitFor(full, 5), full);
    EXPECT_GT(CornerLit("full_restart.png"), 0.5);
}

// A ghost that whispers at every frame for four seconds, around the player's
// start in a copy of level 1: its caption is one line, not a racing counter.
TEST_F(PlayedWindow, ASoundPlayedEveryFrameStaysOneCaptionLine) {
    TempDir content;
    fs::copy(GLOAM_DATA_DIR, content.path(), fs::copy_options::recursive);
    std::string levelFile = content.path() + "/scenes/level1.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(levelFile));
    level["objects"].push_back(
        {{"prefab", "ghost"}, {"name", "StartGhost"}, {"position", {0, 1.2, 0.8}}});
    level["objects"].push_back(
        {{"name", "StartGhostZone"},
         {"position", {0, 1.2, 2.5}},
         {"components",
          {{"zone", {{"halfExtents", {1.5, 1.5, 1.5}}}}, {"sound_source", {{"volume", 1}}}}},
         {"scripts",
          {{"GhostAnim",
            {{"ghost", "/StartGhost"},
             {"Trigger", "/StartGhostZone"},
             {"GhostAudio", "/StartGhostZone"},
             {"ghostsound", "ghost_whisper"}}}}}});
    std::ofstream(levelFile) << level.dump(1);
    std::ofstream(data_.path() + "/prefs.json")
        << R"({"format": "gloam-prefs", "version": 1, "values": {"SettingCaptions": {"float": 1}}})";

    StartGame({"--scene", "1", "--content", content.path()});
    ASSERT_GT(WaitForLitFrame((fs::path(GLOAM_TEST_BINARY_DIR) / "caption_start.png").string(), 30),
              0.05);
    ASSERT_TRUE(WaitForLog("AUDIO: caption [ghost whispers]", 10)) << Read("gloam.log");
    // Well past the 1.2 s in which the old counter reached x124.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    Picture("caption_every_frame.png");
    std::string log = Read("gloam.log");
    size_t lines = 0;
    for (size_t at = log.find("AUDIO: caption [ghost whispers]"); at != std::string::npos;
         at = log.find("AUDIO: caption [ghost whispers]", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << "the whisper's caption came up more than once:\n" << log;
    EXPECT_TRUE(game_->Running());
}

TEST_F(Window, FrameLimitEndsTheGameWithSuccess) {
    StartGame({"--frames", "30"});
    // Nothing stops the game from outside here; a game ended by a signal would give -1, not 0.
    EXPECT_EQ(game_->Wait(), 0);
}

// Runs gloam with no display; its exit status and what it printed.
int RunNoDisplay(const std::string& args, std::string& text) {
    // The process id in the name keeps runs at the same time apart. The bare name is the data
    // directory, and the one with .txt takes the output.
    std::string out =
        (fs::temp_directory_path() / ("gloam-args-" + std::to_string(getpid()))).string();
    // env -u removes the variables that would lead to a display, even when the test itself runs on
    // a desktop. Both output streams go to one file, so a message is found in either.
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                      GLOAM_GLOAM_EXE + " --data-dir " + out + " " + args + " > " + out +
                      ".txt 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(out + ".txt");
    text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(out);
    fs::remove(out + ".txt");
    // system returns a wait status, not the exit code: an exit with 2 comes back as 512 on Linux,
    // and the macro gives 2 again.
    return WEXITSTATUS(rc);
}

TEST(GameCommand, OptionsAndNoDisplay) {
    // Exit status 0 goes with a completed run or the help text, 1 with a missing display and 2
    // with a bad option. says is a part of the output, not all of it.
    struct Case {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"", 1, "gloam --headless"},  // no display: how to run without one
        {"--help", 0, "--scene N"},
        {"--headless --frames 3", 0, "ran 3 frames headless"},
        {"--headless --frames 2 --scene 1 --editor", 0, "ran 2 frames"},
        {"--headless --frames 2 --ads-fail", 0, "ran 2 frames"},
        {"--scene", 2, "--scene needs a build index"},
        {"--scene -1", 2, "--scene needs a build index"},
        {"--size 10x", 2, "--size needs"},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--headless --frames 2 --render-scale 0.5", 0, "ran 2 frames"},
        {"--render-scale 2", 2, "--render-scale needs a number"},
    };
    for (const Case& c : cases) {
        std::string text;
        // EXPECT and not ASSERT, so one failing case does not hide the rest.
        EXPECT_EQ(RunNoDisplay(c.args, text), c.status) << c.args << "\n" << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.args << "\n" << text;
    }
}

}  // namespace
}  // namespace gloam::testing
