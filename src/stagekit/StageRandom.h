#pragma once

#include <cstdint>
#include <utility>

// The generator's dice: SplitMix64 on integers only, so a seed gives the same stages with
// every compiler and standard library (the std distributions and std::shuffle differ
// between them).
class StageRandom {
public:
    explicit StageRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included; lo when hi < lo.
    int Roll(int lo, int hi) {
        if (hi <= lo) return lo;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        return lo + static_cast<int>(Next() % span);
    }
    // True `percent` times in a hundred.
    bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }
    // Fisher-Yates over a vector or an array.
    template <typename Container>
    void Shuffle(Container& items) {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<size_t>(Roll(0, static_cast<int>(i) - 1))]);
    }

private:
    uint64_t state_;
};
