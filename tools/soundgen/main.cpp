// gloam_soundgen OUTDIR: writes the game's sound clips as 16-bit mono WAV files.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "synth.h"

namespace {

bool WriteWav(const std::string& path, const soundgen::Buffer& b) {
    SF_INFO info{};
    info.samplerate = soundgen::kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Written beside and renamed, so an interrupted build leaves no half file.
    std::string tmp = path + ".part";
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", tmp.c_str(), sf_strerror(nullptr));
        return false;
    }
    std::vector<short> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = short(std::lround(std::fmax(-1.0, std::fmin(1.0, double(b[i]))) * 32767.0));
    bool ok = sf_write_short(f, pcm.data(), sf_count_t(pcm.size())) == sf_count_t(pcm.size());
    sf_close(f);
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "soundgen: cannot finish %s\n", path.c_str());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gloam_soundgen OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const soundgen::Recipe& r : soundgen::Recipes()) {
        soundgen::Buffer b = r.make();
        // The ambience sits under everything; the rest peak just below full scale.
        soundgen::Normalise(b, r.name == "drone" ? 0.5f : 0.89f);
        if (r.name != "drone") soundgen::Declick(b);  // the loop must stay seamless
        if (!WriteWav(dir + "/" + r.name + ".wav", b)) return 1;
    }
    return 0;
}
