// gloam [options]: the game. Until the window exists, the headless engine.
#include <cstdio>
#include <string>

#include "backend/al/al_audio_device.h"
#include "commands.h"
#include "engine/sound_files.h"
#include "engine/world.h"

namespace {

void PrintHelp() {
    std::printf("Gloam, a first-person horror escape game.\n\nusage: gloam [options]\n");
    for (const auto& c : gloam::app::Commands())
        if (*c.name) std::printf("       gloam %-10s %s\n", c.name, c.help);
    std::printf(
        "\noptions:\n"
        "  --headless        run the engine with no window\n"
        "  --frames N        stop after N frames\n"
        "  --data-dir DIR    keep preferences, the log and screenshots in DIR\n"
        "  --help            this text\n");
}

int RunGame(const std::vector<std::string>& args) {
    gloam::WorldOptions options;
    long frames = 180;
    bool headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--data-dir" && i + 1 < args.size()) {
            options.dataDir = args[++i];
        } else if (a == "--frames" && i + 1 < args.size()) {
            frames = std::stol(args[++i]);
        } else if (a == "--headless") {
            headless = true;
        } else {
            std::fprintf(stderr, "gloam: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    std::fprintf(stderr, "gloam: no window in this build yet; running the headless engine\n");
    gloam::World world(options);
    gloam::LoadSoundClips(world.assets(), gloam::DefaultSoundsDir(), world.log());
    std::unique_ptr<gloam::AlAudioDevice> sound;
    if (!headless) sound = gloam::AlAudioDevice::Open(world);
    for (long i = 0; i < frames && !world.quitRequested; ++i) world.Frame(1.0f / 60.0f);
    std::fprintf(stderr, "gloam: ran %ld frames headless\n", world.frameCount);
    return 0;
}

[[maybe_unused]] const bool registered =
    gloam::app::RegisterCommand({"", "the game", &RunGame});

}  // namespace
