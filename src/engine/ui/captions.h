#pragma once
// Captions for sounds: with the captions setting on, a sound that plays
// shows its caption (from the captions file, by clip name) at the bottom of
// the screen for the clip's length of game time (paused, it stays), marked on the left or right
// when the sound is beside or behind the player. Several stack; a repeat of a caption still shown
// (a sound started every frame) stays that one line, kept up while it lasts. The stack sits
// above any prompt or panel that would be under it.

#include <string>

#include "platform/math.h"

namespace gloam {

class AssetStore;
class LogSink;
class SoundSource;
class World;

// Reads `file` (a JSON object: clip name -> caption) into the asset store.
void LoadCaptions(AssetStore& assets, const std::string& file, LogSink& log);
// The captions file that ships with the game.
std::string DefaultCaptionsFile();

// Called as a source starts a clip.
void NoteSoundCaption(World& w, const SoundSource& source, const std::string& clip, float seconds);
// Called for a sound no source plays (steps, the heart, a ghost's breath): `at`
// is where it sounds, or null for one heard at the listener.
void NoteCaptionAt(World& w, const std::string& clip, float seconds, const Vec3* at);

}  // namespace gloam
