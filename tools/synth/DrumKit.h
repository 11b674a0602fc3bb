#pragma once

#include <cstdint>

#include "Rng.h"

class SampleBuffer;

// Synthesised percussion: pitched-down sine kicks, noise snares and hats, shaker and rim.
class DrumKit {
public:
    enum class Drum { Kick, Snare, ClosedHat, OpenHat, Shaker, Rim };

    DrumKit(int sampleRate, std::uint32_t seed) : sampleRate_(sampleRate), rng_(seed) {}

    void Hit(SampleBuffer& out, std::int64_t start, Drum drum, double velocity);

private:
    int sampleRate_;
    Rng rng_;
};
