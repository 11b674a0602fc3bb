#include "play/TimeScaleManger.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace {
// While ramping back the factor falls by this much per unscaled second.
constexpr float kRampPerSecond = 60.0f;
// The dodge runs at normal speed while more than this is left of it...
constexpr float kDodgeNormalAbove = 0.58f;
// ...at a tenth while more than this is left, then speeds up with the time left.
constexpr float kDodgeSlowAbove = 1.0f / 6.0f;
constexpr float kDodgeFactor = 10.0f;
}  // namespace

void TimeScaleManger::OnCreate() {
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
    }
}

void TimeScaleManger::OnUpdate() {
    UpdateTimeSlow();
}

float TimeScaleManger::GetDividedValue(float numerator, float denominator) {
    return denominator == 0.0f ? 0.0f : numerator / denominator;
}

void TimeScaleManger::SetTimeScale(float value) {
    GetEngine().GetTime().timeScale = value;
}

void TimeScaleManger::TimeSlow(float keepTime) {
    TimeSlow(DEFAULTSLOWFACTOR, keepTime, 0.0f);
}

void TimeScaleManger::TimeSlow(float factor, float keepTime, float startTime) {
    if (slowKeepTime >= keepTime + startTime) {
        return;
    }
    slowStartTime = startTime;
    slowfactor = factor;
    slowKeepTime = keepTime;
    if (startTime == 0.0f) {
        TimeSlowStart();
    }
}

void TimeScaleManger::SetSlowDodge() {
    slowDodgeTime = kDodgeSeconds;
}

void TimeScaleManger::StopSlowDodge() {
    slowDodgeTime = 0.0f;
}

void TimeScaleManger::TimeSlowStart() {
    SetTimeScale(GetDividedValue(1.0f, slowfactor));
    timeSlow = true;
}

void TimeScaleManger::TimeSlowEnd() {
    slowKeepTime = 0.0f;
    timeSlow = false;
    slowStartTime = 0.0f;
    slowfactor = 1.0f;
    SetTimeScale(1.0f);
}

void TimeScaleManger::UpdateTimeSlow() {
    const wr::Time& time = GetTime();
    if (slowKeepTime > 0.0f && !timeSlow) {
        slowStartTime -= time.deltaTime;
        if (slowStartTime < 0.0f) {
            TimeSlowStart();
        }
    }
    // The hold counts from the request, also while a delayed start is still waiting.
    if (timeSlow || slowfactor > 1.0f) {
        slowKeepTime -= time.unscaledDeltaTime;
        if (slowKeepTime < 0.0f) {
            // The time scale stays slowed during the ramp and jumps back at its end.
            slowfactor -= kRampPerSecond * time.unscaledDeltaTime;
            if (slowfactor <= 1.0f) {
                TimeSlowEnd();
            }
        }
    }
    if (slowDodgeTime > 0.0f) {
        slowDodgeTime = std::max(0.0f, slowDodgeTime - time.unscaledDeltaTime);
        const float left = slowDodgeTime;
        if (left > kDodgeNormalAbove) {
            slowfactor = 1.0f;
        } else if (left > kDodgeSlowAbove) {
            slowfactor = kDodgeFactor;
        } else {
            slowfactor = std::clamp(left * kRampPerSecond, 1.0f, kDodgeFactor);
        }
        SetTimeScale(GetDividedValue(1.0f, slowfactor));
    }
}
