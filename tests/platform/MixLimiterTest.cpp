#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/MixLimiter.h"

namespace {

// A stereo block of a sine at `level` of full scale.
std::vector<std::int16_t> Tone(float level, std::size_t frames = 1024, float hz = 440.0f) {
    std::vector<std::int16_t> block(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const float v =
            level * 32767.0f * std::sin(6.2831853f * hz * static_cast<float>(f) / 44100.0f);
        block[2 * f] = block[2 * f + 1] = static_cast<std::int16_t>(std::lround(v));
    }
    return block;
}

int Peak(const std::vector<std::int16_t>& block) {
    int peak = 0;
    for (const std::int16_t s : block) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

}  // namespace

// Quiet mixes come back at their own level; loud ones (a full-scale mix, the most the headroom
// lets through) stay under the ceiling and never reach full scale.
TEST(MixLimiter, MakesUpTheHeadroomAndHoldsLoudMixesUnderTheCeiling) {
    struct Case {
        float mixed;     // the mixer's sum, with every source at a quarter of its level
        float expected;  // the output peak, of full scale
    };
    const Case cases[] = {
        {0.05f, 0.2f},  // a quiet effect: four times up
        {0.2f, 0.8f},   // music at 0.8: four times up, just under the ceiling
        {0.5f, 0.89f},  // music and an effect both loud: held at the ceiling
        {1.0f, 0.89f},  // the most the mixer can give
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mixed);
        wr::MixLimiter limiter;
        std::vector<std::int16_t> block;
        for (int i = 0; i < 40; ++i) {  // about a second: settled
            block = Tone(c.mixed);
            limiter.Process(block.data(), block.size(), 2);
            EXPECT_LT(Peak(block), 32767) << "no full-scale sample, block " << i;
        }
        EXPECT_NEAR(static_cast<float>(Peak(block)) / 32767.0f, c.expected, 0.01f);
    }
}

// After a loud burst the gain comes back smoothly: never above the makeup, never a step
// within a block, and most of the way back after a second.
TEST(MixLimiter, ABurstTurnsTheGainDownAtOnceAndItRecoversGradually) {
    wr::MixLimiter limiter;
    std::vector<std::int16_t> loud = Tone(1.0f);
    limiter.Process(loud.data(), loud.size(), 2);
    EXPECT_LE(Peak(loud), static_cast<int>(0.89f * 32768.0f) + 1);
    const float down = limiter.Gain();
    EXPECT_NEAR(down, 0.89f, 0.01f);
    float previous = down;
    for (int i = 0; i < 43; ++i) {
        std::vector<std::int16_t> quiet = Tone(0.05f);
        limiter.Process(quiet.data(), quiet.size(), 2);
        EXPECT_GE(limiter.Gain(), previous);
        EXPECT_LE(limiter.Gain(), limiter.makeup);
        previous = limiter.Gain();
    }
    EXPECT_GT(limiter.Gain(), 0.9f * limiter.makeup) << "back after a second";
    EXPECT_LT(limiter.Gain(), limiter.makeup);
}
