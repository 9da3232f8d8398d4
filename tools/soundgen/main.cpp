// gloam_soundgen OUTDIR [--web]: writes the game's sound clips, each levelled
// to the loudness of its kind. Long beds and themes are Ogg Vorbis, the rest
// 16-bit mono WAV. --web (the browser has no Vorbis decoder) writes every
// clip as IMA ADPCM WAV at half rate, long loops shortened, to keep the
// download small.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "loudness.h"
#include "synth.h"

namespace {

using soundgen::Buffer;
using soundgen::Kind;

// Integrated loudness each kind is brought to, and the peak nothing passes.
double TargetOf(Kind k) {
    switch (k) {
        case Kind::Effect:
            return -20.0;
        case Kind::Ambience:
            return -30.0;
        case Kind::Music:
            return -24.0;
    }
    return -20.0;
}
constexpr float kCeiling = 0.89f;  // -1 dBFS
constexpr float kLongSeconds = 12.0f;
constexpr float kWebLoopSeconds = 15.0f;

// Folds the tail over the start with an equal-power cross-fade: the loop
// point then lands inside a stretch that was continuous.
Buffer FoldLoop(const Buffer& b, float loopSeconds) {
    size_t loop = std::min(b.size(), soundgen::Samples(loopSeconds));
    size_t fade = std::min(b.size() - loop, loop / 2);
    Buffer out(b.begin(), b.begin() + long(loop));
    for (size_t i = 0; i < fade; ++i) {
        float x = (float(i) + 0.5f) / float(fade);
        float in = std::sin(x * 1.5707963f), outg = std::cos(x * 1.5707963f);
        out[i] = b[i] * in + b[loop + i] * outg;
    }
    return out;
}

// Half rate: low-passed below the new Nyquist, then every other sample.
Buffer HalfRate(const Buffer& b) {
    soundgen::Biquad a = soundgen::Biquad::LowPass(9000), c = soundgen::Biquad::LowPass(9000);
    Buffer out;
    out.reserve(b.size() / 2 + 1);
    for (size_t i = 0; i < b.size(); ++i) {
        float v = c(a(b[i]));
        if (i % 2 == 0) out.push_back(v);
    }
    return out;
}

bool Write(const std::string& path, const Buffer& b, int rate, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    // Written beside and renamed, so an interrupted build leaves no half file.
    std::string tmp = path + ".part";
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", tmp.c_str(), sf_strerror(nullptr));
        return false;
    }
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
        double quality = 0.35;
        sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    bool ok = sf_write_float(f, b.data(), sf_count_t(b.size())) == sf_count_t(b.size());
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
    bool web = argc == 3 && std::strcmp(argv[2], "--web") == 0;
    if (argc != 2 && !web) {
        std::fprintf(stderr, "usage: gloam_soundgen OUTDIR [--web]\n");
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
        Buffer b = r.make();
        if (r.loopSeconds > 0) {
            float loop = web ? std::min(r.loopSeconds, kWebLoopSeconds) : r.loopSeconds;
            if (web && loop < r.loopSeconds)  // the tail after the shortened loop is its fade
                b.resize(std::min(b.size(), soundgen::Samples(loop + soundgen::kLoopFade)));
            b = FoldLoop(b, loop);
        }
        int rate = soundgen::kRate;
        if (web) {
            b = HalfRate(b);
            rate /= 2;
        }
        double lufs = soundgen::LevelTo(b, rate, TargetOf(r.kind), kCeiling);
        bool loops = r.loopSeconds > 0 || r.kind == Kind::Ambience;
        if (!loops) soundgen::Declick(b);  // a loop's ends must stay continuous
        bool longClip = float(b.size()) / float(rate) >= kLongSeconds;
        int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        std::string ext = ".wav";
        if (web) {
            format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
        } else if (longClip) {
            format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
            ext = ".ogg";
        }
        if (!Write(dir + "/" + r.name + ext, b, rate, format)) return 1;
        std::printf("%-24s %6.2f s %7.2f LUFS\n", r.name.c_str(), double(b.size()) / rate, lufs);
    }
    return 0;
}
