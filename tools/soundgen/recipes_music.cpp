// The menu's theme (a loop) and the ending's: slow chords on a soft pad with
// a music box above.
#include <cmath>

#include "synth.h"

namespace soundgen {
namespace {

// A pad note: two detuned saws, low-passed, swelling in and out.
void Pad(Buffer& out, float hz, float at, float seconds, float gain) {
    Buffer b(Samples(seconds));
    Biquad lp1 = Biquad::LowPass(900), lp2 = Biquad::LowPass(900);
    float p1 = 0, p2 = 0.3f;
    for (size_t i = 0; i < b.size(); ++i) {
        p1 += hz / float(kRate);
        p2 += hz * 1.004f / float(kRate);
        p1 -= std::floor(p1);
        p2 -= std::floor(p2);
        b[i] = lp2(lp1((2 * p1 - 1) + (2 * p2 - 1))) * 0.5f;
    }
    Fade(b, seconds * 0.35f, seconds * 0.45f);
    MixAt(out, b, at, gain);
}

void Tine(Buffer& out, float hz, float at, float gain) {
    Buffer tine = Tone(hz, 1.5f, 3.5f);
    MixAt(tine, Tone(hz * 2.76f, 0.6f, 9), 0, 0.2f);
    MixAt(out, tine, at, gain);
}

struct Chord {
    float root, third, fifth;
};

Buffer Theme(const std::vector<Chord>& chords, const std::vector<float>& melody, float chordSeconds,
             float tail) {
    float total = chordSeconds * float(chords.size()) + tail;
    Buffer out = Silence(total);
    for (size_t c = 0; c < chords.size(); ++c) {
        float at = chordSeconds * float(c);
        // Each chord overlaps the next so the pad never drops out.
        for (float hz : {chords[c].root / 2, chords[c].root, chords[c].third, chords[c].fifth})
            Pad(out, hz, at, chordSeconds * 1.4f, 0.12f);
    }
    float step = chordSeconds / 4;
    for (size_t k = 0; k < melody.size(); ++k)
        if (melody[k] > 0) Tine(out, melody[k], 0.2f + step * float(k), 0.25f);
    out.resize(Samples(total));
    return out;
}

// A minor, F, C, E: the menu, waiting.
Buffer MenuTheme() {
    std::vector<Chord> chords = {{220, 261.6f, 329.6f},
                                 {174.6f, 220, 261.6f},
                                 {261.6f, 329.6f, 392},
                                 {164.8f, 207.7f, 246.9f}};
    std::vector<float> tune = {880, 0, 1046.5f, 987.8f, 880,    0, 698.5f, 0,
                               784, 0, 659.3f,  0,      830.6f, 0, 987.8f, 0};
    return Theme(chords, tune, 8.0f, kLoopFade);
}

// Out of the house: the minor gives way and ends on C major in the open.
Buffer EndingTheme() {
    std::vector<Chord> chords = {{220, 261.6f, 329.6f},
                                 {174.6f, 220, 261.6f},
                                 {261.6f, 329.6f, 392},
                                 {196, 246.9f, 293.7f},
                                 {261.6f, 329.6f, 392}};
    std::vector<float> tune = {659.3f,  0, 880,    0, 698.5f, 0,       880,     0, 784, 0,
                               1046.5f, 0, 987.8f, 0, 784,    1174.7f, 1046.5f, 0, 784, 0};
    Buffer out = Theme(chords, tune, 7.0f, 5.0f);
    Fade(out, 0.5f, 5.0f);
    return out;
}

}  // namespace

void AddMusicRecipes(std::vector<Recipe>& r) {
    r.push_back({"menu_theme", MenuTheme, Kind::Music, 32.0f});
    r.push_back({"ending_theme", EndingTheme, Kind::Music});
}

}  // namespace soundgen
