#pragma once

#include <string>
#include <vector>

namespace railsketch {

// Real frame times of a windowed run, for the --stats report.
class FrameStats {
public:
    void Add(double seconds) { samples_.push_back(seconds); }
    size_t Count() const { return samples_.size(); }
    double MedianSeconds() const;
    // "frames=N median_ms=X fps=Y p95_ms=Z"
    std::string Summary() const;

private:
    std::vector<double> samples_;
};

}  // namespace railsketch
