#pragma once

#include "platform/core/Component.h"

namespace wr {
class TextLabel;
}  // namespace wr

// A 3-2-1 before play goes on after a revive or a resume, so that the player's hands are back on
// the controls before anything moves: play stays frozen (time scale 0) while the numbers show,
// each with a tick, and runs at full speed from the frame the last one goes. The count runs on
// real time. Each number pops in from a larger size; with reduced motion it only appears.
class ResumeCountdown : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr int kFrom = 3;
    static constexpr float kStepSeconds = 0.6f;
    static constexpr float kPopSeconds = 0.18f;
    static constexpr float kPopScale = 1.6f;

    // Scene-set: the label the numbers show on, and their size at rest.
    wr::TextLabel* number = nullptr;
    float fontSize = 150.0f;

    // Freezes play and counts from the top, also when a count is running.
    void Begin();
    // Drops the count and hides it; the time scale is left to the caller.
    void Cancel();
    bool Running() const { return running_; }
    // The number on screen, 0 while none is.
    int Shown() const { return shown_; }

protected:
    void OnUpdate() override;

private:
    void Show(int value);
    void Animate(float intoStep);

    bool running_ = false;
    bool begunThisFrame_ = false;
    float elapsed_ = 0.0f;
    int shown_ = 0;
};
