/*
 * Produces repeatable random numbers: Seed fills four words of state, Next advances them, and both
 * Range overloads shape its output. The static Random calls share the current engine's generator,
 * so each draw shifts the results of later ones.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace eng {

namespace {
// k must be 1 to 31, because a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    uint64_t state = seed;
    // Spreads the seed over all the state. An all-zero state would make Next return 0 forever.
    for (uint32_t& s : s_) s = SplitMix(state);
}

uint32_t RandomGenerator::Next() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw and leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the distance between two ints can overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    // For a span of 6, 2^32 leaves remainder 4, so the top four values are drawn again.
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    const double unit = static_cast<double>(Next()) / 4294967295.0;  // both ends reachable
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit);
}

void Random::InitState(uint32_t seed) { Engine::Current().random().Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) {
    return Engine::Current().random().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return Engine::Current().random().Range(minInclusive, maxInclusive);
}
float Random::Value() { return Engine::Current().random().Range(0.0f, 1.0f); }

}  // namespace eng
