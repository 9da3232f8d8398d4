#pragma once
// The game's start in a prepared world, shared by the desktop loop and the
// browser page: the ads service, the sound clips, the prompt shortcut and the
// first scene (the built-in room when no scene loads).

#include <string>

#include "backend/game_options.h"
#include "engine/core/world.h"

namespace gloam {

void PrepareGame(World& world, const GameOptions& options);

// The content folder (scenes, prefabs, settings, walkthroughs): `content`, or the built-in one.
std::string ContentDir(const std::string& content);
// All of the start but the first scene: the ads service (its fault setting),
// the sounds, the prompt shortcut, the scenes of `content` as the world's
// scene source, and load failures shown on screen. Tools load their own scene.
void PrepareWorld(World& world, const std::string& content, bool adsFail);

}  // namespace gloam
