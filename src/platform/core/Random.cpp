#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wr {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Float draws are a whole number of steps of 2^-24 between the bounds: exactly representable
// fractions from 0 to 1, with both 0 and 1 reachable.
constexpr std::uint64_t kFloatSteps = std::uint64_t{1} << 24;

}  // namespace

Random::Random(std::uint64_t seed) {
    Reseed(seed);
}

void Random::Reseed(std::uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the state is never all zero.
    for (std::uint64_t& word : state_) {
        word = SplitMix64(seed);
    }
}

std::uint64_t Random::Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // Reject the top sliver that would make the low values more likely.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % bound;
    std::uint64_t x = Next();
    while (x >= limit) {
        x = Next();
    }
    return x % bound;
}

int Random::Range(int min, int maxExclusive) {
    if (min >= maxExclusive) {
        return min;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(min));
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float min, float maxInclusive) {
    if (!std::isfinite(min) || !std::isfinite(maxInclusive)) {
        return min;
    }
    const std::uint64_t step = Below(kFloatSteps + 1);
    if (step == kFloatSteps) {
        return maxInclusive;
    }
    // In double so that a span as wide as the float range cannot overflow.
    const double t = static_cast<double>(step) / static_cast<double>(kFloatSteps);
    const auto value = static_cast<float>(static_cast<double>(min) +
                                          (static_cast<double>(maxInclusive) - min) * t);
    // Rounding must not carry a draw past either bound.
    return std::clamp(value, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

}  // namespace wr
