/*
 * Scales one block of samples in place with a gain derived from its peak. A lower gain applies to
 * the whole block, while a rising one is ramped from where the previous block ended. The gain is
 * carried between calls, so one object must see a single stream's blocks in order.
 */
#include "platform/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wr {

void MixLimiter::Process(std::int16_t* samples, std::size_t count, int channels) {
    if (count == 0 || channels <= 0) {
        return;
    }
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    const float full = 32768.0f;
    const float level = static_cast<float>(peak) / full;
    // A peak of 16384 is level 0.5, so the default ceiling allows a gain of 0.89 / 0.5 = 1.78
    // instead of 4; silence skips the division and allows the full makeup.
    const float allowed = level > 0.0f ? std::min(makeup, ceiling / level) : makeup;
    const std::size_t frames = count / static_cast<std::size_t>(channels);
    const float seconds = static_cast<float>(frames) / static_cast<float>(std::max(1, sampleRate));
    float from = gain_;
    float to = gain_;
    if (allowed < gain_) {
        // Down at once for the whole block: its loudest sample lands on the ceiling.
        from = allowed;
        to = allowed;
    } else {
        // At 44100 Hz a block of 441 frames lasts 0.01 s, so by default k is about 0.04 and the
        // gain closes 4% of the gap.
        const float k = 1.0f - std::exp(-seconds / std::max(1e-3f, releaseSeconds));
        to = gain_ + (allowed - gain_) * k;
    }
    const float limit = ceiling * full;
    for (std::size_t f = 0; f < frames; ++f) {
        // A single-frame block takes the end gain, which avoids dividing by zero.
        const float t = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 1.0f;
        const float g = from + (to - from) * t;
        for (int c = 0; c < channels; ++c) {
            std::int16_t& s =
                samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const float v = std::clamp(static_cast<float>(s) * g, -limit, limit);
            s = static_cast<std::int16_t>(std::lround(v));
        }
    }
    gain_ = to;
}

}  // namespace wr
