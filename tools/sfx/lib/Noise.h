#pragma once

#include <cstdint>

namespace assetgen {

// Seeded white noise (splitmix64). The generators draw every random number from one
// of these so that a run gives the same bytes every time.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}

    uint64_t NextBits();
    // Uniform in [-1, 1).
    double Next();
    double Uniform(double lo, double hi);

private:
    uint64_t state_;
};

}  // namespace assetgen
