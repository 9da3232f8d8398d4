/*
 * Renders sounds sample by sample into mono float buffers at kRate. The generators shape noise,
 * sines or impulses with filters that keep their past samples between calls, so each sound builds
 * its own filters and starts them from rest. MixAt then layers the results, and Fade, Normalise
 * and Declick work on a buffer in place. A Noise is passed by reference and moves on with each
 * draw, so the order and number of draws decide the outcome, and adding one changes whatever is
 * drawn later from the same Noise.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Rounds down, and negative times give 0: 0.004 s is 176.4 samples, so 176.
size_t Samples(float seconds) {
    return size_t(std::max(0.0f, seconds) * float(kRate));
}
float TimeOf(size_t i) {
    return float(i) / float(kRate);
}

// A decaying sine: the body of a thud or a struck partial.
Buffer Tone(float hz, float seconds, float decayPerSecond, float phase) {
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        b[i] = std::sin(kTwoPi * hz * t + phase) * std::exp(-decayPerSecond * t);
    }
    return b;
}

// Band-passed noise with an exponential decay: scrapes, cracks, hits.
Buffer NoiseBurst(Noise& n, float centreHz, float q, float seconds, float decayPerSecond) {
    Buffer b(Samples(seconds));
    BandPass bp(centreHz, q);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = bp(n.White()) * std::exp(-decayPerSecond * TimeOf(i));
    return b;
}

// Low-passed noise with an exponential decay: soft impacts, steps.
Buffer Thump(Noise& n, float cutoffHz, float seconds, float decayPerSecond) {
    Buffer b(Samples(seconds));
    LowPass lp(cutoffHz);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = lp(n.White()) * std::exp(-decayPerSecond * TimeOf(i));
    return b;
}

// Stick-slip friction: an impulse train at a wandering rate through two resonances.
Buffer Friction(Noise& n, float seconds, float baseRate, float resonanceHz) {
    Buffer b(Samples(seconds));
    BandPass r1(resonanceHz, 14), r2(resonanceHz * 2.07f, 10);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        // The factor stays between 0.25 and 1.75 (1 ± 0.6 ± 0.15), so the phase keeps moving
        // forward for a positive baseRate.
        float rate = baseRate * (1.0f + 0.6f * std::sin(kTwoPi * 0.55f * t) + 0.15f * n.White());
        phase += rate / float(kRate);
        float impulse = 0;
        if (phase >= 1) {
            // Keeping the remainder instead of resetting to 0 stops rounding to whole samples from
            // lowering the impulse rate.
            phase -= 1;
            impulse = 1.0f + 0.3f * n.White();
        }
        float env = std::sin(3.14159f * std::min(1.0f, t / seconds));
        b[i] = (r1(impulse) + 0.5f * r2(impulse)) * env;
    }
    return b;
}

// Dividing by a0 here lets operator() leave it out, so a0 must not be zero.
Biquad Biquad::Raw(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad q;
    q.b0_ = b0 / a0;
    q.b1_ = b1 / a0;
    q.b2_ = b2 / a0;
    q.a1_ = a1 / a0;
    q.a2_ = a2 / a0;
    return q;
}

Biquad Biquad::LowPass(float hz, float q) {
    float w = kTwoPi * hz / float(kRate), cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Raw((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::HighPass(float hz, float q) {
    return HighPassAt(hz, q, kRate);
}

Biquad Biquad::HighPassAt(float hz, float q, int rate) {
    float w = kTwoPi * hz / float(rate), cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Raw((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

// Since a is the square root of the shelf's gain, low frequencies pass at 1 and the highest at a *
// a. For 6 dB, a is about 1.41 and the top gain about 2.
Biquad Biquad::HighShelf(float hz, float gainDb, float q, int rate) {
    float a = std::pow(10.0f, gainDb / 40.0f), w = kTwoPi * hz / float(rate), cw = std::cos(w);
    float alpha = std::sin(w) / (2 * q), sa = 2 * std::sqrt(a) * alpha;
    return Raw(a * ((a + 1) + (a - 1) * cw + sa), -2 * a * ((a - 1) + (a + 1) * cw),
               a * ((a + 1) + (a - 1) * cw - sa), (a + 1) - (a - 1) * cw + sa,
               2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - sa);
}

float Biquad::operator()(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// 6.9078 is ln 1000, so r multiplied over t60 seconds of samples falls to 0.001, which is -60 dB.
// A t60 of 0.08 s spans 3528 samples and gives r of about 0.998. The 0.001 s floor avoids dividing
// by zero, and 1 - r * r cuts the input of long-ringing modes, which would otherwise build up
// more.
Modes::Modes(const std::vector<Mode>& modes) {
    for (const Mode& m : modes) {
        // A pole pair at the mode's pitch whose radius gives its 60 dB decay.
        float r = std::exp(-6.9078f / (std::max(0.001f, m.t60) * float(kRate)));
        float w = kTwoPi * m.hz / float(kRate);
        s_.push_back({2 * r * std::cos(w), -r * r, m.gain * (1 - r * r)});
    }
}

float Modes::operator()(float x) {
    float out = 0;
    for (State& m : s_) {
        float y = m.c1 * m.y1 + m.c2 * m.y2 + m.gain * x;
        m.y2 = m.y1;
        m.y1 = y;
        out += y;
    }
    return out;
}

Buffer Strike(Noise& n, const std::vector<Modes::Mode>& modes, float seconds, float burstSeconds,
              float brightHz) {
    Buffer b(Samples(seconds));
    Modes body(modes);
    BandPass bright(brightHz, 1.2f);
    size_t burst = std::max<size_t>(1, Samples(burstSeconds));
    for (size_t i = 0; i < b.size(); ++i) {
        // After the burst the input is zero but the filters still run, which is the ringing. Noise
        // is drawn only during the burst, so changing its length also shifts later draws from n.
        float e = i < burst ? n.White() * (1.0f - float(i) / float(burst)) : 0.0f;
        b[i] = body(e) + 0.35f * bright(e);
    }
    return b;
}

// A gap is -ln(u) / perSecond, averaging about 1 / perSecond: at 20 per second, u = 0.5 waits
// 0.035 s. The 1e-6 floor keeps the logarithm finite. Grains running past the end are cut, so the
// length stays as asked.
Buffer Granular(Noise& n, float seconds, float perSecond,
                const std::function<Buffer(Noise&)>& grain, float gainSpread) {
    Buffer out = Silence(seconds);
    float t = 0;
    while (true) {
        // Exponential gaps: grains fall independently, as drops do.
        t += -std::log(std::max(1e-6f, n.Uniform(0, 1))) / perSecond;
        if (t >= seconds) break;
        Buffer g = grain(n);
        float gain = 1.0f - gainSpread * n.Uniform(0, 1);
        size_t at = Samples(t);
        for (size_t i = 0; i < g.size() && at + i < out.size(); ++i) out[at + i] += g[i] * gain;
    }
    return out;
}

// Each fade is limited to the buffer's length. They may overlap, and there both gains multiply.
void Fade(Buffer& b, float inSeconds, float outSeconds) {
    size_t in = std::min(Samples(inSeconds), b.size()),
           out = std::min(Samples(outSeconds), b.size());
    for (size_t i = 0; i < in; ++i) b[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(i) / float(out);
}

// An xorshift step: a state of zero would stay zero for good. The top 53 bits are used because a
// double holds them exactly.
float Noise::White() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return float(double(s_ >> 11) / double(1ull << 53)) * 2.0f - 1.0f;
}

// Only the coefficients change, so a filter can be retuned mid-sound without losing its state.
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

// src must be a separate buffer, as growing dst would otherwise lengthen src too.
void MixAt(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    size_t at = Samples(atSeconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void Normalise(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    // Silent or empty buffers stop here, before the division by m.
    if (m <= 0) return;
    for (float& v : b) v *= peak / m;
}

void Declick(Buffer& b, float seconds) {
    // Half the length at most, so the two fades cannot overlap in a very short clip.
    size_t n = std::min(Samples(seconds), b.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// Built once, on the first call; later calls return the same list. The order of the calls below is
// the order of the clips.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> r = [] {
        std::vector<Recipe> all;
        AddEffectRecipes(all);
        AddFootstepRecipes(all);
        AddAmbienceRecipes(all);
        AddMusicRecipes(all);
        return all;
    }();
    return r;
}

}  // namespace soundgen
