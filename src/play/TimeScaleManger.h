#pragma once

#include "platform/core/SingletonBase.h"

// Slow motion: lowers the global time scale for a while and brings it back. Its own clocks run
// on unscaled time (except a delayed start, which waits in scaled time); while no effect runs
// it never writes the time scale, so the pause and the stage start keep control of it. The beat
// of a game over asks for a timed slow motion; the operations are public for scene bindings.
class TimeScaleManger : public SingletonBase<TimeScaleManger> {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr const char* kObjectName = "TimeScaleManger";

    static constexpr float DEFAULTSLOWFACTOR = 5.0f;
    static constexpr float kDodgeSeconds = 2.0f / 3.0f;

    // Slows to 1 / DEFAULTSLOWFACTOR at once for keepTime unscaled seconds.
    void TimeSlow(float keepTime);
    // Slows to 1 / factor for keepTime unscaled seconds (counted from now), starting after
    // startTime seconds of scaled time. A running slow motion is replaced only by a request
    // for more time than it has left.
    void TimeSlow(float factor, float keepTime, float startTime);
    // Two thirds of a second: normal speed, then a tenth, then back to normal.
    void SetSlowDodge();
    // Ends the dodge; the factor it reached ramps back like the end of a slow motion.
    void StopSlowDodge();

    float SlowKeepTime() const { return slowKeepTime; }
    bool IsTimeSlow() const { return timeSlow; }
    float SlowStartTime() const { return slowStartTime; }
    float SlowFactor() const { return slowfactor; }
    float SlowDodgeTime() const { return slowDodgeTime; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static float GetDividedValue(float numerator, float denominator);
    void SetTimeScale(float value);
    void TimeSlowStart();
    void TimeSlowEnd();
    void UpdateTimeSlow();

    float slowKeepTime = 0.0f;
    bool timeSlow = false;
    float slowStartTime = 0.0f;
    float slowfactor = 1.0f;
    float slowDodgeTime = 0.0f;
};
