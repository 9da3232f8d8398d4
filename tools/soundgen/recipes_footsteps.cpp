// Footsteps by floor: four takes of each, one step per clip (heel then
// toe), so the walker can pick a different take every step.
#include <cmath>

#include "synth.h"

namespace soundgen {
namespace {

// Seeds run on from floor to floor, so raising this to 5 would start stone at seed 205 instead of
// 204 and change how every floor after wood sounds.
constexpr int kTakes = 4;

// Small differences from take to take: pitch, weight, the gap heel to toe.
struct Take {
    float pitch, weight, toe;
};

// Braces evaluate left to right, so pitch, weight and toe come from the first three draws in that
// order. Each recipe calls this before its other draws; moving it would change every sound that
// follows.
Take TakeOf(Noise& n) {
    return {n.Uniform(0.9f, 1.12f), n.Uniform(0.75f, 1.0f), n.Uniform(0.04f, 0.07f)};
}

Buffer StepWood(uint64_t seed) {
    Noise n(seed);
    Take k = TakeOf(n);
    std::vector<Modes::Mode> boards = {
        {140 * k.pitch, 0.08f, 1.0f}, {310 * k.pitch, 0.06f, 0.6f}, {560 * k.pitch, 0.04f, 0.35f}};
    Buffer out = Strike(n, boards, 0.35f, 0.012f, 1400);
    // The toe reuses the boards but draws fresh noise from n, so it is no copy of the heel. It
    // ends by 0.07 + 0.25 = 0.32 s, inside the heel's 0.35 s.
    MixAt(out, Strike(n, boards, 0.25f, 0.008f, 2000), k.toe, 0.5f * k.weight);
    // Wood gets seeds 200 to 203, so takes 2 and 4 creak.
    if (seed % 2) MixAt(out, Friction(n, 0.25f, 70, 900 * k.pitch), 0.05f, 0.12f);  // a board gives
    return out;
}

Buffer StepStone(uint64_t seed) {
    Noise n(seed);
    Take k = TakeOf(n);
    Buffer out = Thump(n, 500 * k.pitch, 0.25f, 30);
    MixAt(out, Tone(90 * k.pitch, 0.15f, 35), 0, 0.5f);
    MixAt(out, NoiseBurst(n, 3500 * k.pitch, 1.5f, 0.09f, 45), k.toe, 0.4f * k.weight);  // grit
    return out;
}

Buffer StepTiles(uint64_t seed) {
    Noise n(seed);
    Take k = TakeOf(n);
    std::vector<Modes::Mode> tile = {
        {1850 * k.pitch, 0.05f, 0.6f}, {3120 * k.pitch, 0.04f, 0.4f}, {420 * k.pitch, 0.03f, 0.6f}};
    Buffer out = Strike(n, tile, 0.25f, 0.003f, 5000);
    MixAt(out, Strike(n, tile, 0.2f, 0.002f, 6000), k.toe, 0.6f * k.weight);
    return out;
}

Buffer StepCarpet(uint64_t seed) {
    Noise n(seed);
    Take k = TakeOf(n);
    Buffer out = Thump(n, 260 * k.pitch, 0.3f, 22);
    MixAt(out, NoiseBurst(n, 1200 * k.pitch, 1.0f, 0.15f, 30), k.toe, 0.15f * k.weight);  // fibres
    return out;
}

Buffer StepWater(uint64_t seed) {
    Noise n(seed);
    Take k = TakeOf(n);
    Buffer out = NoiseBurst(n, 900 * k.pitch, 1.2f, 0.4f, 12);
    // Bubbles and droplets after the splash.
    for (int b = 0; b < 6; ++b) {
        Buffer d(Samples(0.08f));
        float f0 = n.Uniform(500, 1600), phase = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            float t = TimeOf(i);
            // Phase is summed in turns because the pitch rises as the drop rings: 1000 Hz reaches
            // about 1320 Hz after 0.08 s.
            phase += f0 * (1.0f + 4.0f * t) / float(kRate);
            d[i] = std::sin(kTwoPi * phase) * std::exp(-50 * t);
        }
        MixAt(out, d, n.Uniform(0.03f, 0.3f), n.Uniform(0.2f, 0.5f));
    }
    MixAt(out, Thump(n, 300, 0.2f, 25), 0, 0.6f);
    return out;
}

}  // namespace

void AddFootstepRecipes(std::vector<Recipe>& r) {
    struct Floor {
        const char* name;
        Buffer (*make)(uint64_t);
    };
    const Floor floors[] = {{"wood", StepWood},
                            {"stone", StepStone},
                            {"tiles", StepTiles},
                            {"carpet", StepCarpet},
                            {"water", StepWater}};
    uint64_t seed = 200;
    for (const Floor& f : floors)
        for (int take = 1; take <= kTakes; ++take, ++seed) {
            // The recipe runs after this function has returned, so it captures copies: f points
            // into the local array, and seed keeps counting.
            Buffer (*make)(uint64_t) = f.make;
            uint64_t s = seed;
            r.push_back({std::string("step_") + f.name + "_" + std::to_string(take),
                         [make, s] { return make(s); }});
        }
}

}  // namespace soundgen
