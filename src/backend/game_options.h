#pragma once
// How the game starts: shared by the desktop executable and the browser page.

#include <cstdint>
#include <string>

#include "engine/core/world.h"

namespace gloam {

struct GameOptions {
    WorldOptions world;
    int scene = 0;  // build index to start at
    bool headless = false;
    long frames = -1;  // stop after this many frames; -1 runs until quit (headless: 180)
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string dataRoot;  // scenes and prefabs; empty: the built-in data directory
    // the 3D view's scale; 0: full on a GPU, dynamic on a software rasteriser
    float renderScale = 0;
    bool adsFail = false;    // every advertisement fails to show (to demonstrate the failure paths)
    std::string recordFile;  // keep the run as a recording
    uint64_t seed = 0;       // of the random numbers; 0: a new one each run
};

}  // namespace gloam
