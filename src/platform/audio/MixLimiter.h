#pragma once

#include <cstddef>
#include <cstdint>

namespace wr {

// The last stage of the mix: the sources are mixed with headroom (each at a quarter of its
// level, so that even four at full scale add up without clipping), and this stage brings the
// sum back up by `makeup` and keeps it under `ceiling` of full scale. A block whose peak would
// go over the ceiling is turned down for the whole block at once; afterwards the gain comes back
// towards the makeup over `releaseSeconds`, ramped along each block so it never steps. No sample
// reaches full scale.
class MixLimiter {
public:
    static constexpr float kHeadroom = 0.25f;

    float makeup = 1.0f / kHeadroom;
    float ceiling = 0.89f;  // about -1 dBFS
    float releaseSeconds = 0.25f;
    int sampleRate = 44100;

    // Interleaved 16-bit samples, `channels` per frame, in place.
    void Process(std::int16_t* samples, std::size_t count, int channels);
    float Gain() const { return gain_; }

private:
    float gain_ = 1.0f / kHeadroom;
};

}  // namespace wr
