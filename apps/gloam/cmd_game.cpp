// gloam [options]: the game, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands.h"
#include "engine/services/content.h"
#include "game_runner.h"
#include "replay/replayer.h"

namespace {

// Turns the command line into options, then plays a recording back or starts the game, and returns
// the result as the command's status. RunGameCommand reads the arguments once from left to right;
// each option checks its own value, and the first bad one ends the run through Usage. Checks that
// involve two options wait until the loop is over, so those options can come in either order. The
// handler is registered under an empty name during static initialisation, and the help text leaves
// that name out of its list of commands.
void PrintHelp() {
    std::printf("Gloam, a first-person horror escape game.\n\nusage: gloam [options]\n");
    for (const auto& c : gloam::app::Commands())
        if (*c.name) std::printf("       gloam %-10s %s\n", c.name, c.help);
    std::printf(
        "\noptions:\n"
        "  --scene N         start at the scene of build index N (0, the main menu, by default)\n"
        "  --content DIR     read scenes, prefabs and settings from DIR (found beside the\n"
        "                    executable or under the install prefix by default)\n"
        "  --data-dir DIR    keep preferences, the log (gloam.log) and screenshots in DIR\n"
        "                    (by default $XDG_DATA_HOME/gloam, else ~/.local/share/gloam)\n"
        "  --headless        no window: draw off-screen, no sound (tests and tools)\n"
        "  --frames N        stop after N frames (headless: 180 by default)\n"
        "  --size WxH        window or off-screen size in pixels (1280x720)\n"
        "  --fullscreen      start full screen (F11 switches at any time)\n"
        "  --render-scale S  draw the 3D view at S (0.25 to 1) of the screen's resolution\n"
        "                    (by default full; without a GPU it follows the frame's budget)\n"
        "  --editor          development mode\n"
        "  --ads-fail        every advertisement fails to show (demonstrates the failure paths)\n"
        "  --record FILE     keep the run (input, frame times, seed) as a recording\n"
        "  --replay FILE     play a recording back, without a window (--verify: compare the\n"
        "                    world at its checkpoints; --force: also another build's or "
        "content's)\n"
        "  --version         the version of the game\n"
        "  --help            this text\n"
        "\nin the game: W A S D or the arrows walk, the mouse looks, F or Enter presses the\n"
        "button of the prompt on screen, F11 switches full screen. Escape pauses (as the pause\n"
        "button does), closes a panel or goes back one level in the panels, and in the main\n"
        "menu asks before quitting.\n");
}

// Succeeds only if strtol consumes the whole string: "12" passes, while "12x" stops at the x and
// fails, as does an empty string. The output is written even on failure, so use it only after a
// true result.
bool ParseInt(const std::string& s, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

// Returns the status as well as printing, so that a caller can report and leave in one statement.
int Usage(const std::string& what) {
    std::fprintf(stderr, "gloam: %s (see --help)\n", what.c_str());
    return 2;
}

int RunGameCommand(const std::vector<std::string>& args) {
    gloam::GameOptions o;
    gloam::replay::ReplayOptions replay;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Says only that another argument follows, whatever it looks like. Each option that takes
        // a value must test this before it reads args[i + 1].
        bool hasValue = i + 1 < args.size();
        long n = 0;
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--version") {
            std::printf("gloam %s\n", GLOAM_VERSION);
            return 0;
        } else if (a == "--content") {
            // The test for a value comes first because it keeps args[i + 1] in range. The
            // directory must already exist, unlike the one for --data-dir.
            if (!hasValue || !std::filesystem::is_directory(args[i + 1]))
                return Usage("--content needs a directory");
            o.dataRoot = args[++i];
            gloam::SetContentDir(o.dataRoot);  // the settings come from there too
        } else if (a == "--data-dir") {
            if (!hasValue) return Usage("--data-dir needs a directory");
            o.world.dataDir = args[++i];
        } else if (a == "--scene") {
            if (!hasValue || !ParseInt(args[i + 1], n) || n < 0)
                return Usage("--scene needs a build index");
            o.scene = int(n);
            // Steps over the value; otherwise the next turn of the loop would take it for an
            // option and refuse it.
            ++i;
        } else if (a == "--frames") {
            if (!hasValue || !ParseInt(args[i + 1], n) || n < 0)
                return Usage("--frames needs a count");
            o.frames = n;
            ++i;
        } else if (a == "--size") {
            int w = 0, h = 0;
            // Both numbers must be read: "1280x720" gives 2, while "1280" gives 1 and is refused.
            // The limits of 16 and 8192 are themselves allowed.
            if (!hasValue || std::sscanf(args[i + 1].c_str(), "%dx%d", &w, &h) != 2 || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return Usage("--size needs WIDTHxHEIGHT");
            o.width = w;
            o.height = h;
            ++i;
        } else if (a == "--render-scale") {
            double s = 0;
            char* end = nullptr;
            if (hasValue) s = std::strtod(args[i + 1].c_str(), &end);
            // The range is tested as "not inside" so that NaN, which strtod can return and which
            // fails every comparison, is refused as well. Empty text gives 0 and fails the range.
            // With no value, end stays null and is not followed.
            if (!hasValue || !end || *end != '\0' || !(s >= 0.25 && s <= 1.0))
                return Usage("--render-scale needs a number from 0.25 to 1");
            o.renderScale = float(s);
            ++i;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--editor") {
            o.world.editor = true;
        } else if (a == "--ads-fail") {
            o.adsFail = true;
        } else if (a == "--record" || a == "--replay") {
            // Both options share this branch; the option's name picks which string receives the
            // file.
            if (!hasValue) return Usage(a + " needs a file");
            (a == "--record" ? o.recordFile : replay.file) = args[++i];
        } else if (a == "--verify") {
            replay.verify = true;
        } else if (a == "--force") {
            replay.force = true;
        } else {
            return Usage("unknown option '" + a + "'");
        }
    }
    // Tested after the loop, so --verify may stand before or after --replay.
    if ((replay.verify || replay.force) && replay.file.empty())
        return Usage("--verify and --force go with --replay FILE");
    if (!replay.file.empty()) {
        if (!o.recordFile.empty()) return Usage("--replay plays a recording; it does not make one");
        // Of the game options only the content folder is handed on; it stays empty when --content
        // was not given.
        replay.content = o.dataRoot;
        return gloam::replay::Replay(replay);
    }
    return gloam::RunGame(o);
}

// The variable exists only for its initialiser, which registers the command before main runs.
[[maybe_unused]] const bool registered =
    gloam::app::RegisterCommand({"", "the game", &RunGameCommand});

}  // namespace
