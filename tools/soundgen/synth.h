#pragma once
// Small synthesis kit for the game's sound clips: noise, partials,
// envelopes and filters over mono float buffers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

using Buffer = std::vector<float>;

// A clip to write: its name (the file stem) and how to make it.
struct Recipe {
    std::string name;
    std::function<Buffer()> make;
};

// Every clip of the game, in a fixed order.
const std::vector<Recipe>& Recipes();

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

Buffer Silence(float seconds);
// Mixes `src` into `dst` at `atSeconds`, growing `dst` when needed.
void MixAt(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1.0f);
// Scales so that the loudest sample is `peak`.
void Normalise(Buffer& b, float peak);
// Short fades at both ends so no clip starts or ends with a click.
void Declick(Buffer& b, float seconds = 0.004f);

}  // namespace soundgen
