/*
 * Sums up the collected frame durations, in milliseconds, as one line for the log.
 */
#include "frame_times.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace gloam {

std::string FrameTimes::Summary() const {
    // Without frames there would be a division by zero and no last element to read.
    if (ms_.empty()) return "APP: frame times: no frames";
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
    // Nearest rank: the frame that 95 in 100 frames are no slower than.
    size_t rank = (sorted.size() * 95 + 99) / 100;
    // The rank is rounded up and counts from 1: 10 frames give 10, so index 9.
    double p95 = sorted[std::max<size_t>(rank, 1) - 1];
    char line[160];
    std::snprintf(line, sizeof line,
                  "APP: frame times over %zu frames: mean %.1f ms (%.1f fps), 95th percentile "
                  "%.1f ms, worst %.1f ms",
                  sorted.size(), mean, mean > 0 ? 1000.0 / mean : 0.0, p95, sorted.back());
    return line;
}

}  // namespace gloam
