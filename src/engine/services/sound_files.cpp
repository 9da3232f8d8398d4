/*
 * Decodes sound files into 16-bit samples and fills the asset store with them. LoadSoundClips
 * lists a folder, sorts the paths and hands each to ReadSoundFile, which decodes through
 * libsndfile on a descriptor opened by FileReader. A file that fails costs one warning and the
 * rest still load, while a folder that cannot be listed to its end loads nothing.
 */
#include "engine/services/sound_files.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/services/assets.h"
#include "engine/services/content.h"
#include "engine/services/log.h"
#include "platform/files.h"

namespace gloam {

bool ReadSoundFile(const std::string& path, SoundClip& clip, std::string& error) {
    FileReader file;
    if (file.Open(path, FileKinds::Sound, &error) != ReadResult::Read) return false;
    SF_INFO info{};
    // SF_FALSE leaves the descriptor to `file`: sf_close does not close it, and `file` has to stay
    // open until then.
    SNDFILE* f = sf_open_fd(file.Descriptor(), SFM_READ, &info, SF_FALSE);
    if (!f) {
        error = sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(f);
        error = "only mono and stereo sounds are supported";
        return false;
    }
    std::vector<short> samples(size_t(info.frames) * size_t(info.channels));
    sf_count_t got = sf_readf_short(f, samples.data(), info.frames);
    sf_close(f);
    // Fewer frames may be decoded than the header promised: 100 stereo frames reserve 200 samples,
    // and if 90 are read, 180 stay.
    samples.resize(size_t(std::max<sf_count_t>(got, 0)) * size_t(info.channels));
    clip.samples = std::move(samples);
    clip.channels = info.channels;
    clip.sampleRate = info.samplerate;
    return true;
}

std::string DefaultSoundsDir() {
    return SoundsDir();
}

int LoadSoundClips(AssetStore& store, const std::string& dir, LogSink& log) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wav" || it->path().extension() == ".ogg")
            files.push_back(it->path());
    if (ec) {
        log.Write(LogLevel::Warning,
                  "SOUND: cannot read the clip folder " + dir + ": " + ec.message());
        return 0;
    }
    // Listing order is unspecified. Sorting fixes it and puts knock.wav after knock.ogg, which
    // share the clip name "knock".
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const fs::path& p : files) {
        SoundClip tmp(p.stem().string());
        std::string error;
        if (!ReadSoundFile(p.string(), tmp, error)) {
            log.Write(LogLevel::Warning, "SOUND: cannot read " + p.string() + ": " + error);
            continue;
        }
        // The store is asked for a clip once decoding has succeeded, so an unreadable file does
        // not touch it.
        SoundClip& clip = store.Clip(p.stem().string());
        clip.samples = std::move(tmp.samples);
        clip.channels = tmp.channels;
        clip.sampleRate = tmp.sampleRate;
        ++loaded;
    }
    return loaded;
}

}  // namespace gloam
