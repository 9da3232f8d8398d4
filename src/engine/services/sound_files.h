#pragma once
// Sound clips from WAV files. The game's clips are made at build time by
// tools/soundgen into the build tree's sounds/ folder.

#include <string>

namespace gloam {

class AssetStore;
class LogSink;
class SoundClip;

// Reads a WAV (or any file libsndfile knows) into `clip` as 16-bit samples.
// False, with `error` set, when it cannot.
bool ReadSoundFile(const std::string& path, SoundClip& clip, std::string& error);

// The folder of the game's clips (engine/services/content.h: SoundsDir).
std::string DefaultSoundsDir();

// Loads every .wav and .ogg (long beds) in `dir` as a clip named after the file ("knock.wav" is
// "knock"); returns how many loaded. Unreadable files are warned about and skipped.
int LoadSoundClips(AssetStore& store, const std::string& dir, LogSink& log);

}  // namespace gloam
