#pragma once
// The game's start in a prepared world, shared by the desktop loop and the
// browser page: the ads service, the sound clips, the prompt shortcut and the
// first scene (the built-in room when no scene loads).

#include "engine/core/world.h"
#include "game_runner.h"

namespace gloam {

void PrepareGame(World& world, const GameOptions& options);

}  // namespace gloam
