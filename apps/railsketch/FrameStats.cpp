/*
 * Reduces the collected frame times to a median and a 95th percentile, sorting a copy so the
 * samples keep their order.
 */
#include "apps/railsketch/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace railsketch {

namespace {
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    // Rounds to the nearest rank: with 4 values the median is index 0.5 * 3 + 0.5 = 2, the upper
    // middle one.
    const size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}
}  // namespace

double FrameStats::MedianSeconds() const { return Percentile(samples_, 0.5); }

std::string FrameStats::Summary() const {
    const double median = MedianSeconds();
    char text[160];
    std::snprintf(text, sizeof text, "frames=%zu median_ms=%.3f fps=%.1f p95_ms=%.3f", samples_.size(),
                  median * 1000.0, median > 0 ? 1.0 / median : 0.0, Percentile(samples_, 0.95) * 1000.0);
    return text;
}

}  // namespace railsketch
