// The gloam executable: the game, and its tools as subcommands.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/registry_json.h"
#include "engine/world.h"

namespace {

void PrintHelp() {
    std::printf(
        "Gloam, a first-person horror escape game.\n\n"
        "usage: gloam [options]\n"
        "       gloam scripts --json    print the script registry\n\n"
        "options:\n"
        "  --headless        run the engine with no window\n"
        "  --frames N        with --headless: stop after N frames\n"
        "  --data-dir DIR    keep preferences, the log and screenshots in DIR\n"
        "  --help            this text\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "scripts") == 0) {
        if (argc >= 3 && std::strcmp(argv[2], "--json") == 0) {
            std::printf("%s\n", gloam::RegistryToJson().dump(2).c_str());
            return 0;
        }
        for (auto& c : gloam::Registry::Get().Classes()) std::printf("%s\n", c->name.c_str());
        return 0;
    }
    gloam::WorldOptions options;
    long frames = 180;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::stol(argv[++i]);
        } else if (a == "--headless") {
        } else {
            std::fprintf(stderr, "gloam: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    std::fprintf(stderr, "gloam: the window is not part of this build yet; running the headless engine\n");
    gloam::World world(options);
    for (long i = 0; i < frames && !world.quitRequested; ++i) world.Frame(1.0f / 60.0f);
    std::fprintf(stderr, "gloam: ran %ld frames headless\n", world.frameCount);
    return 0;
}
