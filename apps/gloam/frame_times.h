#pragma once
// Frame times of a run, summed up in one log line at exit: the mean, the
// 95th percentile and the worst frame.

#include <string>
#include <vector>

namespace gloam {

class FrameTimes {
public:
    void Add(double ms) { ms_.push_back(ms); }
    size_t Count() const { return ms_.size(); }
    // "APP: frame times over N frames: mean ... ms (... fps), 95th percentile ... ms, worst ... ms"
    std::string Summary() const;

private:
    std::vector<double> ms_;
};

}  // namespace gloam
