/*
 * Steps a 64-bit state by a fixed amount, mixes it into random bits and scales those to a range,
 * so equal seeds give equal sequences.
 */
#include "tools/sfx/lib/Noise.h"

namespace assetgen {

uint64_t Noise::NextBits() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double Noise::Next() { return Uniform(-1.0, 1.0); }

double Noise::Uniform(double lo, double hi) {
    // The top 53 bits fit a double exactly, so `unit` can be 0 but never reaches 1.
    const double unit = static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
}

}  // namespace assetgen
