// gloam walkthrough SCENE|all: plays walkthroughs through the real controls.
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "engine/services/content.h"
#include "walkthrough/session.h"

namespace {

// Reads the arguments left to right into the options and one target, then hands both to
// RunWalkthroughs and returns its status. Wrong usage returns 2 before anything is played.
int RunWalkthrough(const std::vector<std::string>& args) {
    gloam::walkthrough::SessionOptions o;
    std::string target;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        // --log and --stars stand alone, so they may come last. Another option in last place has
        // no value to take and gets the usage text, which is also what lets the branches below
        // read args[++i] without a bounds check.
        if (a == "--help" || a == "-h" ||
            (a.starts_with("--") && !hasValue && a != "--log" && a != "--stars")) {
            std::printf(
                "usage: gloam walkthrough SCENE|all [--render DIR] [--content DIR] [--record FILE] "
                "[--log] [--stars]\n"
                "  SCENE          a scene file name (level1) or build index; all: the whole game\n"
                "  --render DIR   one picture per step into DIR\n"
                "  --content DIR  scenes, prefabs and walkthroughs from DIR\n"
                "  --record FILE  keep the run as a recording (gloam --replay FILE)\n"
                "  --log          the game's log on standard error\n"
                "  --stars        the scene's star walkthrough (walkthroughs/stars/) instead\n");
            // Asking for help is a success (0); an option without its value is a usage error (2).
            return a == "--help" || a == "-h" ? 0 : 2;
        }
        if (a == "--render") {
            o.renderDir = args[++i];
        } else if (a == "--content") {
            o.content = args[++i];
            if (!std::filesystem::is_directory(o.content)) {
                std::fprintf(stderr, "gloam walkthrough: --content needs a directory\n");
                return 2;
            }
            // Set while parsing, so the directory is in force before RunWalkthroughs starts.
            gloam::SetContentDir(o.content);  // its settings and captions too
        } else if (a == "--record") {
            o.recordFile = args[++i];
        } else if (a == "--log") {
            o.echoLog = true;
        } else if (a == "--stars") {
            o.stars = true;
        } else if (target.empty()) {
            target = a;
        } else {
            std::fprintf(stderr, "gloam walkthrough: one scene or all, not '%s' too\n", a.c_str());
            return 2;
        }
    }
    if (target.empty()) {
        std::fprintf(stderr, "gloam walkthrough: which scene? (a scene file name, or all)\n");
        return 2;
    }
    return gloam::walkthrough::RunWalkthroughs(target, o);
}

// Initialising this constant is what registers the command, during static initialisation; nothing
// reads the value, hence maybe_unused.
[[maybe_unused]] const bool registered = gloam::app::RegisterCommand(
    {"walkthrough", "play walkthroughs through the real controls (SCENE or all)", &RunWalkthrough});

}  // namespace
