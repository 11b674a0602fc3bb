/*
 * Drives a time-scale manager in a headless engine and checks the engine's global time scale after
 * slow-motion requests. A table case pairs a request, and perhaps a second call, with samples
 * taken at given moments; RunCase turns those moments into frame counts and steps a fresh engine
 * to them. Further tests cover the return to a neutral state and a duplicate manager. The manager
 * must have had one engine step before a curve is timed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessEngine.h"
#include "play/TimeScaleManger.h"

namespace {

using Action = std::function<void(TimeScaleManger&)>;

// Samples must be listed in rising time, because the run cannot step back to an earlier frame.
struct Sample {
    double at;  // unscaled seconds after the request
    float timeScale;
};

struct Case {
    std::string name;
    Action request;
    std::vector<Sample> samples;
    // Must lie before the last sample, or the frame loop ends without making the second call.
    double thenAt = -1.0;  // a second call, this many unscaled seconds after the request
    Action then = nullptr;
};

// Sets both the frame length and the seconds-to-frames conversion, so the two cannot drift apart.
constexpr int kFps = 60;

// Runs one case at 60 frames per second and reports every sample that is off.
void RunCase(const Case& c) {
    SCOPED_TRACE(c.name);
    wr::HeadlessEngine h;
    h.backend().frameSeconds = 1.0 / kFps;
    auto& manager = h.scene().CreateObject("TimeScaleManger").AddComponent<TimeScaleManger>();
    h.Step();  // its per-frame step runs from now on
    c.request(manager);
    int frame = 0;
    // Starting as done when there is no second call keeps an empty function from being invoked,
    // which would throw.
    bool thenDone = c.then == nullptr;
    for (const Sample& s : c.samples) {
        // Rounded to the nearest frame: 0.98 s is 58.8, so it is checked after 59 steps. A sample
        // at 0 takes no step and sees what the request itself set.
        const int due = static_cast<int>(std::lround(s.at * kFps));
        while (frame < due) {
            // Tested before the step, so a call at 0.2 s lands after 12 whole frames and the 13th
            // already runs under it.
            if (!thenDone && frame == static_cast<int>(std::lround(c.thenAt * kFps))) {
                c.then(manager);
                thenDone = true;
            }
            h.Step();
            ++frame;
        }
        EXPECT_NEAR(h.time().timeScale, s.timeScale, 1e-4) << "at " << s.at << " s";
    }
}

}  // namespace

TEST(TimeScaleManger, TimeScaleCurvesInUnscaledTime) {
    const Case cases[] = {
        {"neutral: a pause's time scale of 0 stays",
         [](TimeScaleManger& m) { m.GetEngine().GetTime().timeScale = 0.0f; },
         {{0.5, 0.0f}, {2.0, 0.0f}}},
        {"TimeSlow(1): a fifth at once, held 1 s, ramp of 4/60 s still slowed, then normal",
         [](TimeScaleManger& m) { m.TimeSlow(1.0f); },
         {{0.0, 0.2f}, {0.5, 0.2f}, {0.98, 0.2f}, {1.04, 0.2f}, {1.1, 1.0f}}},
        {"TimeSlow(3, 1, 0.5): starts after 0.5 s of play, ends 1 s + 2/60 s after the request",
         [](TimeScaleManger& m) { m.TimeSlow(3.0f, 1.0f, 0.5f); },
         {{0.0, 1.0f}, {0.45, 1.0f}, {0.55, 1.0f / 3.0f}, {1.0, 1.0f / 3.0f}, {1.08, 1.0f}}},
        {"TimeSlow(0, 2, 0): frozen for 2 s, then normal within a frame",
         [](TimeScaleManger& m) { m.TimeSlow(0.0f, 2.0f, 0.0f); },
         {{0.0, 0.0f}, {1.0, 0.0f}, {1.95, 0.0f}, {2.05, 1.0f}}},
        {"TimeSlow(0.5, 1, 0): double speed for 1 s, no ramp",
         [](TimeScaleManger& m) { m.TimeSlow(0.5f, 1.0f, 0.0f); },
         {{0.0, 2.0f}, {0.95, 2.0f}, {1.05, 1.0f}}},
        {"with 0.8 s left, TimeSlow(0.5) is ignored",
         [](TimeScaleManger& m) { m.TimeSlow(1.0f); },
         {{1.04, 0.2f}, {1.1, 1.0f}},
         0.2,
         [](TimeScaleManger& m) { m.TimeSlow(0.5f); }},
        {"with 0.8 s left, TimeSlow(2) holds 2 s from then",
         [](TimeScaleManger& m) { m.TimeSlow(1.0f); },
         {{1.1, 0.2f}, {2.15, 0.2f}, {2.24, 0.2f}, {2.3, 1.0f}},
         0.2,
         [](TimeScaleManger& m) { m.TimeSlow(2.0f); }},
        // Left = 2/3 s minus the time since the request: normal above 0.58 s left, a tenth
        // above 1/6 s left, then 1 / (60 × left) up to normal.
        {"SetSlowDodge: normal, a tenth, then back to normal over the last 1/6 s",
         [](TimeScaleManger& m) { m.SetSlowDodge(); },
         {{0.0, 1.0f},
          {0.05, 1.0f},
          {0.12, 0.1f},
          {0.48, 0.1f},
          {0.55, 1.0f / 7.0f},
          {0.6, 1.0f / 4.0f},
          {0.7, 1.0f},
          {1.5, 1.0f}}},
        {"StopSlowDodge in the tenth: a tenth during a ramp of 9/60 s, then normal",
         [](TimeScaleManger& m) { m.SetSlowDodge(); },
         {{0.2, 0.1f}, {0.43, 0.1f}, {0.48, 1.0f}, {1.0, 1.0f}},
         0.3,
         [](TimeScaleManger& m) { m.StopSlowDodge(); }},
    };
    for (const Case& c : cases) {
        RunCase(c);
    }
}

TEST(TimeScaleManger, EndsNeutralAndAcceptsTheNextRequest) {
    wr::HeadlessEngine h;
    h.backend().frameSeconds = 1.0 / kFps;
    auto& m = h.scene().CreateObject("TimeScaleManger").AddComponent<TimeScaleManger>();
    h.Step();
    m.TimeSlow(1.0f);
    // 70 frames outlast the 60 held and the 4 of the ramp.
    h.Step(70);
    EXPECT_FALSE(m.IsTimeSlow());
    EXPECT_EQ(m.SlowFactor(), 1.0f);
    EXPECT_EQ(m.SlowKeepTime(), 0.0f);
    EXPECT_EQ(m.SlowStartTime(), 0.0f);
    // The pause takes over again once the slow motion is over.
    h.time().timeScale = 0.0f;
    h.Step(10);
    // An idle manager must leave the scale alone; writing 1 here would undo a pause.
    EXPECT_EQ(h.time().timeScale, 0.0f);
    m.TimeSlow(0.5f);
    // Checked without a step: the request takes effect at once, even from a scale of 0.
    EXPECT_FLOAT_EQ(h.time().timeScale, 0.2f);
}

TEST(TimeScaleManger, ASecondManagerRemovesItself) {
    wr::HeadlessEngine h;
    auto& first = h.scene().CreateObject("TimeScaleManger").AddComponent<TimeScaleManger>();
    auto& other = h.scene().CreateObject("another");
    other.AddComponent<TimeScaleManger>();
    h.Step();
    EXPECT_EQ(TimeScaleManger::Instance(), &first);
    // Looked up by its own name, since the whole object goes, not just the component, and the
    // reference to it is no longer usable.
    EXPECT_EQ(h.scene().FindByName("another"), nullptr);
}
