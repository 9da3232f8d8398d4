/*
 * Measures the loudness of a clip and scales the clip until it meets a target. LevelTo drives the
 * rest: it measures with IntegratedLoudness, applies the missing gain, calls Limit when the peak
 * passes the ceiling, then measures again, because limiting takes loudness away. The measurement
 * runs on a filtered copy, so the caller's buffer changes through gain and limiting alone. kSilent
 * marks a clip with nothing to measure and stops the levelling.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace soundgen {
namespace {

constexpr double kSilent = -200.0;

std::vector<float> KWeighted(const std::vector<float>& b, int rate) {
    Biquad shelf = Biquad::HighShelf(1681.97f, 3.9998f, 0.7071f, rate);
    Biquad rumble = Biquad::HighPassAt(38.135f, 0.5003f, rate);
    std::vector<float> k(b.size());
    for (size_t i = 0; i < b.size(); ++i) k[i] = rumble(shelf(b[i]));
    return k;
}

double Lufs(double meanSquare) {
    return meanSquare <= 0 ? kSilent : -0.691 + 10.0 * std::log10(meanSquare);
}

// Peaks above `ceiling` are pulled down with a gain that falls ahead of
// them and recovers slowly after, so nothing clicks.
void Limit(std::vector<float>& b, int rate, float ceiling) {
    size_t ahead = size_t(rate / 500);  // 2 ms
    std::vector<float> want(b.size(), 1.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        float a = std::abs(b[i]);
        if (a > ceiling) want[i] = ceiling / a;
    }
    // The lowest gain wanted in the next `ahead` samples, then a release.
    std::vector<float> g(b.size(), 1.0f);
    float release = 1.0f - std::exp(-1.0f / (0.03f * float(rate)));
    float cur = 1.0f;
    std::vector<float> minAhead(b.size());
    float m = 1.0f;
    for (size_t i = b.size(); i-- > 0;) {
        m = want[i];
        for (size_t j = i + 1; j < std::min(b.size(), i + ahead); ++j) m = std::min(m, want[j]);
        minAhead[i] = m;
    }
    for (size_t i = 0; i < b.size(); ++i) {
        float target = minAhead[i];
        // A fall is taken at once, as minAhead already looks forward; a rise covers a small
        // fraction of the gap per sample, so cur stays at or below minAhead[i].
        cur = target < cur ? target : cur + (target - cur) * release;
        g[i] = cur;
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] = std::clamp(b[i] * g[i], -ceiling, ceiling);
}

}  // namespace

double IntegratedLoudness(const std::vector<float>& b, int rate) {
    if (b.empty()) return kSilent;
    std::vector<float> k = KWeighted(b, rate);
    size_t block = std::min(k.size(), size_t(rate * 2 / 5));
    // At 44100 Hz a block is 17640 samples and a step 4410. The floor of 1 keeps the loop moving
    // when a clip has fewer than four samples.
    size_t step = std::max<size_t>(1, block / 4);
    std::vector<double> blocks;
    for (size_t at = 0; at + block <= k.size(); at += step) {
        double sum = 0;
        for (size_t i = at; i < at + block; ++i) sum += double(k[i]) * double(k[i]);
        blocks.push_back(sum / double(block));
    }
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        int n = 0;
        for (double ms : blocks)
            if (Lufs(ms) > gateLufs) {
                sum += ms;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    double ungated = gatedMean(-70.0);
    if (ungated <= 0) return kSilent;
    // The second gate hangs on the first result: at -20 LUFS ungated, blocks at -30 or below drop
    // out.
    return Lufs(gatedMean(Lufs(ungated) - 10.0));
}

double LevelTo(std::vector<float>& b, int rate, double targetLufs, float ceiling) {
    auto peakOf = [&] {
        float peak = 0;
        for (float v : b) peak = std::max(peak, std::abs(v));
        return peak;
    };
    double now = IntegratedLoudness(b, rate);
    for (int round = 0; round < 24 && now > kSilent; ++round) {
        if (std::abs(now - targetLufs) < 0.1 && peakOf() <= ceiling) break;
        // A clip 6 dB short gets a gain of 10^(6/20), about 2.
        float gain = float(std::pow(10.0, (targetLufs - now) / 20.0));
        for (float& v : b) v *= gain;
        if (peakOf() > ceiling) Limit(b, rate, ceiling);
        now = IntegratedLoudness(b, rate);
    }
    return now;
}

}  // namespace soundgen
