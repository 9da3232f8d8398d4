#pragma once
// Integrated loudness as broadcasters measure it: K-weighted (a high shelf
// for the head, a high-pass below the bass), 400 ms blocks overlapping by
// three quarters, gated at -70 LUFS and 10 LU below the ungated level.

#include <vector>

namespace soundgen {

// LUFS of a mono buffer at `rate`; -inf (a very low number) when silent.
// Clips shorter than one block are measured as one block of their length.
double IntegratedLoudness(const std::vector<float>& b, int rate);

// Brings a clip to `targetLufs` with its peaks held at `ceiling` by a
// look-ahead limiter. Returns the loudness reached.
double LevelTo(std::vector<float>& b, int rate, double targetLufs, float ceiling);

}  // namespace soundgen
