#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr float kTwoPi = 6.28318530718f;

size_t Samples(float seconds) {
    return size_t(std::max(0.0f, seconds) * float(kRate));
}
float TimeOf(size_t i) {
    return float(i) / float(kRate);
}

// A decaying sine: the body of a thud or a struck partial.
Buffer Partial(float hz, float seconds, float decayPerSecond, float phase = 0) {
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        b[i] = std::sin(kTwoPi * hz * t + phase) * std::exp(-decayPerSecond * t);
    }
    return b;
}

// Band-passed noise with an exponential decay: scrapes, cracks, hits.
Buffer NoiseHit(Noise& n, float centreHz, float q, float seconds, float decayPerSecond) {
    Buffer b(Samples(seconds));
    BandPass bp(centreHz, q);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = bp(n.White()) * std::exp(-decayPerSecond * TimeOf(i));
    return b;
}

// Low-passed noise with an exponential decay: soft impacts, steps.
Buffer DullHit(Noise& n, float cutoffHz, float seconds, float decayPerSecond) {
    Buffer b(Samples(seconds));
    LowPass lp(cutoffHz);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = lp(n.White()) * std::exp(-decayPerSecond * TimeOf(i));
    return b;
}

// Stick-slip friction: an impulse train at a wandering rate through two resonances.
Buffer Creak(Noise& n, float seconds, float baseRate, float resonanceHz) {
    Buffer b(Samples(seconds));
    BandPass r1(resonanceHz, 14), r2(resonanceHz * 2.07f, 10);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        float rate = baseRate * (1.0f + 0.6f * std::sin(kTwoPi * 0.55f * t) + 0.15f * n.White());
        phase += rate / float(kRate);
        float impulse = 0;
        if (phase >= 1) {
            phase -= 1;
            impulse = 1.0f + 0.3f * n.White();
        }
        float env = std::sin(3.14159f * std::min(1.0f, t / seconds));
        b[i] = (r1(impulse) + 0.5f * r2(impulse)) * env;
    }
    return b;
}

Buffer Knock() {
    Noise n(1);
    Buffer out = Silence(0.7f);
    for (int k = 0; k < 3; ++k) {
        Buffer hit = Partial(105.0f + 8.0f * float(k), 0.25f, 28);
        MixAt(hit, NoiseHit(n, 320, 2.0f, 0.15f, 55), 0, 1.5f);
        MixAt(out, hit, 0.22f * float(k), k == 2 ? 0.8f : 1.0f);
    }
    return out;
}

Buffer CreakSound() {
    Noise n(2);
    return Creak(n, 1.6f, 38, 720);
}

Buffer KeyPickup() {
    Noise n(3);
    Buffer out = Silence(0.6f);
    const float partials[] = {2210, 3170, 4490, 5930};
    for (int hit = 0; hit < 2; ++hit) {
        Buffer ring = Silence(0.45f);
        for (int p = 0; p < 4; ++p)
            MixAt(ring, Partial(partials[p] * (hit ? 1.06f : 1.0f), 0.45f, 9.0f + 4.0f * float(p)),
                  0, 1.0f / float(p + 1));
        MixAt(ring, NoiseHit(n, 6000, 1.5f, 0.02f, 200), 0, 0.6f);
        MixAt(out, ring, 0.13f * float(hit), hit ? 0.7f : 1.0f);
    }
    return out;
}

Buffer Chest() {
    Noise n(4);
    Buffer out = Creak(n, 1.0f, 30, 450);
    Buffer thud = Partial(68, 0.4f, 14);
    MixAt(thud, DullHit(n, 400, 0.3f, 20), 0, 2.0f);
    MixAt(out, thud, 1.02f, 1.4f);
    return out;
}

// A wet, soft pull: a glass eye prised from its socket.
Buffer EyeTake() {
    Noise n(13);
    Buffer out = Silence(0.55f);
    MixAt(out, DullHit(n, 700, 0.25f, 16), 0, 1.0f);
    MixAt(out, NoiseHit(n, 900, 3, 0.18f, 22), 0.05f, 0.6f);
    Buffer pop = Partial(260, 0.12f, 40);
    MixAt(pop, NoiseHit(n, 1800, 5, 0.05f, 90), 0, 0.5f);
    MixAt(out, pop, 0.28f, 0.9f);
    return out;
}

// Wood sliding on wood, ending in a stop.
Buffer Drawer() {
    Noise n(14);
    Buffer out = Silence(0.9f);
    Buffer slide = NoiseHit(n, 240, 2, 0.6f, 2);
    MixAt(out, slide, 0, 0.8f);
    MixAt(out, Creak(n, 0.6f, 60, 380), 0, 0.3f);
    Buffer stop = Partial(140, 0.25f, 25);
    MixAt(stop, DullHit(n, 900, 0.2f, 30), 0, 1.5f);
    MixAt(out, stop, 0.6f, 1.0f);
    return out;
}

// A small hinge squeak and a latch: a cabinet or box door.
Buffer Cabinet() {
    Noise n(15);
    Buffer out = Silence(0.8f);
    Buffer click = NoiseHit(n, 3200, 6, 0.04f, 120);
    MixAt(out, click, 0, 1.0f);
    MixAt(out, Creak(n, 0.5f, 90, 1300), 0.08f, 0.8f);
    MixAt(out, Partial(520, 0.2f, 30), 0.6f, 0.4f);
    return out;
}

Buffer BrickHit() {
    Noise n(5);
    Buffer out = DullHit(n, 1300, 0.6f, 11);
    MixAt(out, Partial(58, 0.5f, 10), 0, 0.8f);
    for (int k = 0; k < 14; ++k)  // crumbs falling away
        MixAt(out, NoiseHit(n, n.Uniform(1500, 4000), 3, 0.03f, 120), n.Uniform(0.05f, 0.5f),
              n.Uniform(0.1f, 0.4f));
    return out;
}

Buffer WoodHit() {
    Noise n(6);
    Buffer out = NoiseHit(n, 520, 4, 0.5f, 24);
    MixAt(out, Partial(180, 0.4f, 18), 0, 0.5f);
    MixAt(out, NoiseHit(n, 3000, 2, 0.015f, 250), 0, 0.8f);  // the crack
    return out;
}

Buffer Lever() {
    Noise n(7);
    Buffer out = Silence(0.9f);
    for (int k = 0; k < 8; ++k)
        MixAt(out, NoiseHit(n, 2500, 6, 0.03f, 150), 0.06f * float(k), 0.6f);
    Buffer clank = Silence(0.35f);
    const float partials[] = {610, 1130, 1720, 2590};
    for (int p = 0; p < 4; ++p)
        MixAt(clank, Partial(partials[p], 0.35f, 12.0f + 3.0f * float(p)), 0, 1.0f / float(p + 1));
    MixAt(out, clank, 0.53f, 1.2f);
    return out;
}

Buffer StatueRumble() {
    Noise n(8);
    Buffer out(Samples(2.5f));
    LowPass lp1(90), lp2(140);
    BandPass grind(380, 3);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float env = std::sin(3.14159f * t / 2.5f);
        float rumble = lp2(lp1(n.White())) * 6.0f;
        float g = grind(n.White()) * (0.5f + 0.5f * std::sin(kTwoPi * 3.0f * t));
        out[i] = (rumble + 0.4f * g) * env;
    }
    return out;
}

Buffer GhostWhisper() {
    Noise n(9);
    Buffer out(Samples(1.6f));
    BandPass f1(1200, 6), f2(2600, 8);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        if (i % 64 == 0) {  // the formants glide like a voice
            f1.Tune(1100 + 700 * std::sin(kTwoPi * 0.9f * t), 6);
            f2.Tune(2500 + 600 * std::sin(kTwoPi * 1.3f * t + 1.0f), 8);
        }
        float syllables =
            std::max(0.0f, std::sin(kTwoPi * 2.6f * t)) * std::sin(3.14159f * t / 1.6f);
        float w = n.White();
        out[i] = (f1(w) + 0.7f * f2(w)) * syllables;
    }
    return out;
}

Buffer GhostScream() {
    Noise n(10);
    const float seconds = 1.3f;
    Buffer out(Samples(seconds));
    BandPass breath(3000, 1.5f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float sweep =
            t < 0.35f ? 480 + 420 * t / 0.35f : 900 - 300 * (t - 0.35f) / (seconds - 0.35f);
        float hz = sweep * (1.0f + 0.03f * std::sin(kTwoPi * 6.5f * t));
        phase += hz / float(kRate);
        float v = 0;
        for (int k = 1; k <= 6; ++k) v += std::sin(kTwoPi * phase * float(k)) / float(k);
        float env = std::min(1.0f, t / 0.05f) * std::exp(-1.2f * t);
        out[i] = (v + 0.6f * breath(n.White())) * env;
    }
    return out;
}

Buffer Footsteps() {
    Noise n(11);
    Buffer out = Silence(2.0f);
    for (int k = 0; k < 4; ++k) {
        Buffer step = DullHit(n, 650, 0.25f, 26);
        MixAt(step, Partial(82, 0.2f, 30), 0, 0.7f);
        MixAt(step, NoiseHit(n, 1800, 2, 0.08f, 60), 0.03f, 0.3f);  // the scuff
        MixAt(out, step, 0.5f * float(k), k % 2 ? 0.8f : 1.0f);
    }
    return out;
}

// Eight seconds that loop seamlessly: every frequency makes whole cycles.
Buffer Drone() {
    Noise n(12);
    const float seconds = 8.0f;
    Buffer out(Samples(seconds));
    struct P {
        float hz, amp, phase;
    };
    std::vector<P> parts = {{55.0f, 1.0f, 0},
                            {55.125f, 0.8f, 1.0f},
                            {82.5f, 0.4f, 2.0f},
                            {110.25f, 0.25f, 0.5f},
                            {164.875f, 0.12f, 1.5f}};
    for (int k = 0; k < 40; ++k)  // a bed of air, also whole cycles
        parts.push_back({float(800 + int(n.Uniform(0, 2400))) / 8.0f, 0.02f, n.Uniform(0, kTwoPi)});
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float v = 0;
        for (const P& p : parts) v += p.amp * std::sin(kTwoPi * p.hz * t + p.phase);
        out[i] = v * (0.8f + 0.2f * std::sin(kTwoPi * 0.25f * t));
    }
    return out;
}

}  // namespace

float Noise::White() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return float(double(s_ >> 11) / double(1ull << 53)) * 2.0f - 1.0f;
}

void BandPass::Tune(float centreHz, float q) {
    float w = kTwoPi * centreHz / float(kRate);
    float alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w) / a0;
    a2_ = (1.0f - alpha) / a0;
}

float BandPass::operator()(float x) {
    float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

LowPass::LowPass(float cutoffHz) : a_(1.0f - std::exp(-kTwoPi * cutoffHz / float(kRate))) {}

Buffer Silence(float seconds) {
    return Buffer(Samples(seconds), 0.0f);
}

void MixAt(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    size_t at = Samples(atSeconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void Normalise(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    for (float& v : b) v *= peak / m;
}

void Declick(Buffer& b, float seconds) {
    size_t n = std::min(Samples(seconds), b.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> r = {
        {"knock", Knock},
        {"creak", CreakSound},
        {"key_pickup", KeyPickup},
        {"chest", Chest},
        {"eye_take", EyeTake},
        {"drawer", Drawer},
        {"cabinet", Cabinet},
        {"brick_hit", BrickHit},
        {"wood_hit", WoodHit},
        {"lever", Lever},
        {"statue_rumble", StatueRumble},
        {"ghost_whisper", GhostWhisper},
        {"ghost_scream", GhostScream},
        {"footsteps", Footsteps},
        {"drone", Drone},
    };
    return r;
}

}  // namespace soundgen
