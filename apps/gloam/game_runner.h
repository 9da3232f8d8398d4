#pragma once
// Builds the game from every backend and runs it: in a window (SDL2, OpenGL ES 3, sound) or
// headless (an off-screen EGL context, no window, no sound) for tests and tools.

#include "backend/game_options.h"

namespace gloam {

// Exit status: 0 after a normal quit, 1 when no window or GL could be had.
int RunGame(const GameOptions& options);

}  // namespace gloam
