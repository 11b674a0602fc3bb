#pragma once

#include <array>
#include <cstdint>

namespace wr {

// Seedable uniform random source with its own generator (xoshiro256**, seeded through
// splitmix64), so that a seed gives the same draws with every compiler and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed);

    void Reseed(std::uint64_t seed);

    // A whole number from min up to, but not including, maxExclusive; min when the range is
    // empty (min >= maxExclusive).
    int Range(int min, int maxExclusive);
    // A number from min to maxInclusive, both ends included; the bounds may come in either
    // order. min when either bound is not a finite number.
    float Range(float min, float maxInclusive);

    // The raw 64-bit output.
    std::uint64_t Next();

private:
    // Unbiased draw from [0, bound) for bound >= 1.
    std::uint64_t Below(std::uint64_t bound);

    std::array<std::uint64_t, 4> state_{};
};

}  // namespace wr
