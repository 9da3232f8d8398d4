#pragma once
// Small synthesis kit for the game's sound clips: noise, partials,
// envelopes and filters over mono float buffers.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

using Buffer = std::vector<float>;

// What a clip is for: each kind is levelled to its own loudness.
enum class Kind { Effect, Ambience, Music };

// A clip to write: its name (the file stem) and how to make it. A loop's
// make() returns loopSeconds plus kLoopFade seconds; the tail is folded
// over the start so the seam cannot be heard.
struct Recipe {
    std::string name;
    std::function<Buffer()> make;
    Kind kind = Kind::Effect;
    float loopSeconds = 0;  // 0: a one-shot
};

constexpr float kLoopFade = 1.5f;

// Every clip of the game, in a fixed order.
const std::vector<Recipe>& Recipes();
// The groups Recipes() is made of (recipes_*.cpp).
void AddEffectRecipes(std::vector<Recipe>& out);
void AddFootstepRecipes(std::vector<Recipe>& out);
void AddAmbienceRecipes(std::vector<Recipe>& out);
void AddMusicRecipes(std::vector<Recipe>& out);

// Deterministic noise, so every build makes the same files.
class Noise {
public:
    explicit Noise(uint64_t seed) : s_(seed * 2654435761u + 1) {}
    float White();  // uniform in [-1, 1]
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (White() * 0.5f + 0.5f); }

private:
    uint64_t s_;
};

// A two-pole resonant band-pass filter.
class BandPass {
public:
    BandPass(float centreHz, float q) { Tune(centreHz, q); }
    void Tune(float centreHz, float q);
    float operator()(float x);

private:
    float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole low-pass filter.
class LowPass {
public:
    explicit LowPass(float cutoffHz);
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

// A general two-pole filter (the usual cookbook forms).
class Biquad {
public:
    static Biquad LowPass(float hz, float q = 0.7071f);
    static Biquad HighPass(float hz, float q = 0.7071f);
    static Biquad HighShelf(float hz, float gainDb, float q = 0.7071f, int rate = kRate);
    static Biquad HighPassAt(float hz, float q, int rate);
    static Biquad Raw(float b0, float b1, float b2, float a0, float a1, float a2);
    float operator()(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A bank of decaying modes excited by whatever is fed in: struck wood,
// stone, metal. Each mode rings at hz for about t60 seconds.
class Modes {
public:
    struct Mode {
        float hz, t60, gain;
    };
    explicit Modes(const std::vector<Mode>& modes);
    float operator()(float x);

private:
    struct State {
        float c1, c2, gain, y1 = 0, y2 = 0;
    };
    std::vector<State> s_;
};

// Smoothed random motion in [-1, 1] at about `hz` changes per second, for
// gusts and wandering pitches.
class Wander {
public:
    // The gain makes the twice-smoothed noise swing over most of [-1, 1].
    Wander(uint64_t seed, float hz)
        : n_(seed),
          lp1_(hz),
          lp2_(hz),
          g_(2.0f / std::sqrt(1.0f - std::exp(-6.2831853f * hz / float(kRate)))) {}
    float operator()() { return std::fmax(-1.0f, std::fmin(1.0f, lp2_(lp1_(n_.White())) * g_)); }
    void Gain(float g) { g_ = g; }

private:
    Noise n_;
    LowPass lp1_, lp2_;
    float g_;
};

Buffer Silence(float seconds);
size_t Samples(float seconds);
float TimeOf(size_t i);
constexpr float kTwoPi = 6.28318530718f;
// Noise burst through modes: the basic knock of a material.
Buffer Strike(Noise& n, const std::vector<Modes::Mode>& modes, float seconds, float burstSeconds,
              float brightHz);
// Band-passed noise with an exponential decay.
Buffer NoiseBurst(Noise& n, float centreHz, float q, float seconds, float decayPerSecond);
// Low-passed noise with an exponential decay.
Buffer Thump(Noise& n, float cutoffHz, float seconds, float decayPerSecond);
// A decaying sine.
Buffer Tone(float hz, float seconds, float decayPerSecond, float phase = 0);
// Stick-slip friction through two resonances: hinges, lids, floorboards.
Buffer Friction(Noise& n, float seconds, float baseRate, float resonanceHz);
// Many short grains at `perSecond` on average, each made by grain(n): rain, gravel.
Buffer Granular(Noise& n, float seconds, float perSecond,
                const std::function<Buffer(Noise&)>& grain, float gainSpread = 0.6f);
// Scales by a linear fade in and out.
void Fade(Buffer& b, float inSeconds, float outSeconds);
// Mixes `src` into `dst` at `atSeconds`, growing `dst` when needed.
void MixAt(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1.0f);
// Scales so that the loudest sample is `peak`.
void Normalise(Buffer& b, float peak);
// Short fades at both ends so no clip starts or ends with a click.
void Declick(Buffer& b, float seconds = 0.004f);

}  // namespace soundgen
