// The beds under each place: thirty seconds each (loops a player does not
// learn), made of weather, water, machines and the house itself.
#include <algorithm>
#include <cmath>

#include "synth.h"

namespace soundgen {
namespace {

constexpr float kBed = 30.0f;
// Generators here render kAll seconds, while the recipes give kBed as the loop length. FoldLoop in
// main fades the extra tail over the opening, so a bed cut to kBed would have nothing left to
// fade.
constexpr float kAll = kBed + kLoopFade;

// The still air of a closed room: very low, slowly moving noise.
Buffer RoomTone(uint64_t seed, float cutoffHz, float gain) {
    Noise n(seed);
    Buffer out(Samples(kAll));
    Biquad lp = Biquad::LowPass(cutoffHz);
    Biquad hp = Biquad::HighPass(30);
    for (float& v : out) v = hp(lp(n.White())) * gain;
    return out;
}

// A drop is a decaying sine with rising pitch: at the end, 0.15 s in, it stands at about 1.5 times
// f0. The phase is summed in cycles because the pitch moves; putting the moving frequency times t
// in the sine would bend it twice as far.
Buffer Drop(Noise& n, float lo, float hi, float decay) {
    Buffer d(Samples(0.15f));
    float f0 = n.Uniform(lo, hi), phase = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        float t = TimeOf(i);
        phase += f0 * (1.0f + 3.5f * t) / float(kRate);
        d[i] = std::sin(kTwoPi * phase) * std::exp(-decay * t);
    }
    return d;
}

Buffer WindThroughBoards() {
    Noise n(300);
    Buffer out(Samples(kAll));
    BandPass body(500, 0.8f), gap1(1150, 35), gap2(1720, 40);
    Wander gust(301, 0.25f), pitch(302, 0.4f);
    Biquad soft = Biquad::LowPass(1400), soft2 = Biquad::LowPass(2200);
    for (size_t i = 0; i < out.size(); ++i) {
        // With gust() at 0, g is 0.55 and whistle only 0.01; at g = 0.75 whistle is 0.25, and at 1
        // it is 1. The max matters because squaring a negative value would make the gaps whistle
        // in a lull.
        float g = 0.55f + 0.45f * gust();
        if (i % 128 == 0) body.Tune(450 + 250 * pitch(), 0.8f);
        float w = n.White();
        // Gaps between the boards only whistle when a gust pushes hard.
        float whistle = std::pow(std::max(0.0f, g - 0.5f) * 2, 2.0f);
        out[i] = soft2(soft(body(w)) * g + (gap1(w) * 2.5f + gap2(w) * 1.6f) * whistle);
    }
    // Creaks start before kBed - 1 and last at most 0.9 s, so they end before the fold point.
    for (int k = 0; k < 5; ++k)  // the boards answer the gusts
        MixAt(out, Friction(n, n.Uniform(0.4f, 0.9f), n.Uniform(25, 45), n.Uniform(400, 800)),
              n.Uniform(1, kBed - 1), 0.25f);
    return out;
}

Buffer RainOnARoof() {
    Noise n(310);
    Buffer out = Granular(n, kAll, 450, [](Noise& g) {
        return NoiseBurst(g, g.Uniform(1800, 7000), 2, 0.02f, g.Uniform(200, 400));
    });
    std::vector<Modes::Mode> slates = {{760, 0.03f, 1}, {1630, 0.02f, 0.6f}};
    Buffer heavy =
        Granular(n, kAll, 14, [&](Noise& g) { return Strike(g, slates, 0.06f, 0.002f, 3000); });
    MixAt(out, heavy, 0, 0.5f);
    MixAt(out, RoomTone(311, 400, 0.6f), 0, 1.0f);  // the rain further off
    return out;
}

Buffer DrippingCellar() {
    Noise n(320);
    Buffer out = RoomTone(321, 180, 0.5f);
    float t = 0.4f;
    while (t < kAll - 1) {
        // One drop is mixed three times, at gains g, 0.3 g and 0.12 g. The loop stops a second
        // before the end, which leaves room for the last echo: 0.23 s late plus 0.15 s long.
        Buffer d = Drop(n, 600, 1900, n.Uniform(30, 60));
        float g = n.Uniform(0.15f, 0.5f);
        MixAt(out, d, t, g);
        MixAt(out, d, t + 0.11f, g * 0.3f);  // the vault answers
        MixAt(out, d, t + 0.23f, g * 0.12f);
        t += n.Uniform(0.5f, 2.6f);
    }
    Buffer trickle = Granular(
        n, kAll, 60, [](Noise& g) { return Drop(g, 1800, 3200, 90); }, 0.9f);
    MixAt(out, trickle, 0, 0.05f);
    return out;
}

Buffer BoilerRoom() {
    Noise n(330);
    Buffer out(Samples(kAll));
    Biquad lp = Biquad::LowPass(260);
    Wander surge(331, 0.15f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // 50, 100 and 150 Hz make whole cycles in the 30 s loop and in the 15 s web loop, so the
        // hum meets itself in phase at the fold.
        float hum = std::sin(kTwoPi * 50 * t) + 0.45f * std::sin(kTwoPi * 100 * t + 0.5f) +
                    0.25f * std::sin(kTwoPi * 150 * t + 1.2f);
        out[i] = (0.25f * hum + lp(n.White()) * 0.9f) * (0.85f + 0.15f * surge());
    }
    std::vector<Modes::Mode> pipe = {{310, 0.6f, 1}, {853, 0.4f, 0.5f}, {1517, 0.3f, 0.3f}};
    float t = 2;
    while (t < kBed - 1) {  // the pipes knock as they warm
        MixAt(out, Strike(n, pipe, 0.9f, 0.004f, 2500), t, n.Uniform(0.2f, 0.45f));
        t += n.Uniform(4, 9);
    }
    return out;
}

Buffer DistantThunder() {
    Noise n(340);
    Buffer out = Granular(
        n, kAll, 120, [](Noise& g) { return NoiseBurst(g, g.Uniform(1500, 5000), 2, 0.02f, 300); });
    // The rain is turned down before the rolls are mixed in, so this gain leaves them alone.
    for (float& v : out) v *= 0.35f;
    for (float at : {3.0f, 17.0f}) {  // two rolls in the half minute
        const float len = 8.0f;
        Buffer roll(Samples(len));
        Biquad lp1 = Biquad::LowPass(140), lp2 = Biquad::LowPass(140);
        Wander rumble(uint64_t(at), 2.5f);
        for (size_t i = 0; i < roll.size(); ++i) {
            float t = TimeOf(i);
            // Rises over 0.4 s, while the exponential falls to about 2% by the end of the 8 s
            // roll; abs keeps the wander factor at 0.6 or more.
            float env =
                std::min(1.0f, t / 0.4f) * std::exp(-0.5f * t) * (0.6f + 0.4f * std::abs(rumble()));
            roll[i] = lp2(lp1(n.White())) * env * 12;
        }
        MixAt(out, roll, at, 1.0f);
    }
    return out;
}

Buffer HouseSettling() {
    Noise n(350);
    Buffer out = RoomTone(351, 250, 0.6f);
    float t = 1.0f;
    // The 1.5 s margin holds the longest creak, 1.2 s, inside the loop. About six events in ten
    // are creaks and the rest dull knocks.
    while (t < kBed - 1.5f) {
        if (n.Uniform(0, 1) < 0.6f)
            MixAt(out, Friction(n, n.Uniform(0.3f, 1.2f), n.Uniform(15, 40), n.Uniform(250, 700)),
                  t, n.Uniform(0.1f, 0.3f));
        else
            MixAt(out,
                  Strike(n, {{n.Uniform(150, 300), 0.08f, 1}, {n.Uniform(500, 900), 0.05f, 0.5f}},
                         0.3f, 0.005f, 1500),
                  t, n.Uniform(0.1f, 0.25f));
        t += n.Uniform(1.8f, 4.5f);
    }
    return out;
}

Buffer ChapelDrone() {
    Noise n(360);
    Buffer out(Samples(kAll));
    struct P {
        float hz, amp;
    };
    // An open fifth with a slow beat between close pairs, like old pipes.
    const P parts[] = {{65.41f, 1.0f}, {65.63f, 0.7f},  {98.0f, 0.5f},  {98.27f, 0.4f},
                       {130.8f, 0.3f}, {196.0f, 0.15f}, {261.6f, 0.08f}};
    Biquad air = Biquad::HighPass(2000);
    Wander swell(361, 0.08f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float v = 0;
        // Close pairs beat at their difference: 65.41 against 65.63 Hz swells once in about 4.5 s,
        // 98.0 against 98.27 in about 3.7 s.
        for (const P& p : parts) v += p.amp * std::sin(kTwoPi * p.hz * t);
        out[i] = v * (0.8f + 0.2f * swell()) + air(n.White()) * 0.03f;
    }
    return out;
}

Buffer NightOutside() {
    Noise n(370);
    Buffer out(Samples(kAll));
    BandPass breeze(350, 0.7f);
    Wander gust(371, 0.2f);
    for (float& v : out) v = breeze(n.White()) * (0.4f + 0.25f * gust());
    // Crickets: bursts of pulses on a high carrier, each its own pitch and pace.
    const float pitches[] = {4300, 4750, 5200};
    for (int c = 0; c < 3; ++c) {
        float t = n.Uniform(0, 0.5f);
        while (t < kAll - 0.2f) {
            Buffer chirp(Samples(0.12f));
            for (size_t i = 0; i < chirp.size(); ++i) {
                float tt = TimeOf(i);
                // Half-wave pulses at 30 Hz: 0.12 s holds 3.6 cycles, so a chirp has four pulses
                // under one half-sine envelope.
                float pulses = std::max(0.0f, std::sin(kTwoPi * 30 * tt));
                chirp[i] =
                    std::sin(kTwoPi * pitches[c] * tt) * pulses * std::sin(3.14159f * tt / 0.12f);
            }
            MixAt(out, chirp, t, 0.08f / float(c + 1));
            t += n.Uniform(0.45f, 0.8f);
        }
    }
    for (float at : {6.0f, 21.0f}) {  // an owl, far off
        for (int h = 0; h < 2; ++h) {
            Buffer hoot(Samples(0.5f));
            for (size_t i = 0; i < hoot.size(); ++i) {
                float t = TimeOf(i);
                // The phase (380 - 30t) * t falls in pitch at twice the written slope, so the hoot
                // glides from 380 to 350 Hz over its half second.
                hoot[i] = std::sin(kTwoPi * (380 - 30 * t) * t) * std::sin(3.14159f * t / 0.5f);
            }
            MixAt(out, hoot, at + 0.7f * float(h), 0.12f);
        }
    }
    return out;
}

}  // namespace

// main builds file names from the recipe names, so a repeated name can overwrite an earlier clip.
void AddAmbienceRecipes(std::vector<Recipe>& r) {
    auto bed = [&](const char* name, Buffer (*f)()) {
        r.push_back({name, f, Kind::Ambience, kBed});
    };
    bed("amb_wind_boards", WindThroughBoards);
    bed("amb_rain_roof", RainOnARoof);
    bed("amb_cellar_drip", DrippingCellar);
    bed("amb_boiler", BoilerRoom);
    bed("amb_thunder", DistantThunder);
    bed("amb_house_settling", HouseSettling);
    bed("amb_chapel", ChapelDrone);
    bed("amb_night_outside", NightOutside);
}

}  // namespace soundgen
