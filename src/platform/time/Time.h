#pragma once

#include <cstdint>

namespace wr {

// The clocks of the frame loop. Scaled time drives play; unscaled time drives what must keep
// going while the game is paused or slowed down.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A frame longer than this (a debugger stop, a phone waking up) is counted as this long, so
    // that play never jumps and fixed steps never pile up.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float timeScale = 1.0f;
    // Scaled seconds of the current frame; inside fixed steps it is the fixed step.
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = kFixedDeltaTime;
    // Seconds since the engine started, scaled and unscaled.
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
};

}  // namespace wr
