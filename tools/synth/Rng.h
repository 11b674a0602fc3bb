#pragma once

#include <cstdint>

// A small fixed generator, so that the noise in every sound is the same on every build.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}

    std::uint32_t Next();
    // Uniform in [-1, 1].
    double Bipolar();

private:
    std::uint32_t state_;
};
