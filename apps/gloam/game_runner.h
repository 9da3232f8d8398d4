#pragma once
// Builds the game from every backend and runs it: in a window (SDL2, OpenGL ES 3, sound) or
// headless (an off-screen EGL context, no window, no sound) for tests and tools.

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
    bool adsFail = false;  // every advertisement fails to show (to demonstrate the failure paths)
};

// The content folder (scenes, prefabs, settings, walkthroughs): `content`, or the built-in one.
std::string ContentDir(const std::string& content);
// What a game world needs before its first scene: the sounds, the prompt
// shortcut, the scenes of `content` as its scene source, load failures shown
// on screen, and the ads fault setting.
void PrepareWorld(World& world, const std::string& content, bool adsFail);

// Exit status: 0 after a normal quit, 1 when no window or GL could be had.
int RunGame(const GameOptions& options);

}  // namespace gloam
