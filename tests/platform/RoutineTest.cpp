/*
 * Steps a headless engine by a known number of frames and checks when suspended routines resume,
 * when they end and whether their memory is reused. Fixture builds an engine with one Host, whose
 * coroutines raise a step counter around their waits, so the counter shows how far a routine has
 * got. The first stretch of a routine runs inside StartRoutine, which is why EveryFrame has
 * already counted one step before the engine moves. Expected frame counts follow from 60 frames
 * per second.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/time/FramePool.h"
#include "platform/time/Routine.h"

using wr::HeadlessEngine;
using wr::Routine;

namespace {

struct Host : wr::Component {
    int steps = 0;
    std::int64_t lastFrame = -1;

    // Counts repeats + 1 steps in all: one before each wait and one after the last, so
    // Counting(0.2f, 1) reaches 2 when its single wait ends.
    Routine Counting(float seconds, int repeats) {
        for (int i = 0; i < repeats; ++i) {
            ++steps;
            lastFrame = GetTime().frameCount;
            co_await wr::WaitForSeconds{seconds};
        }
        ++steps;
        lastFrame = GetTime().frameCount;
    }
    Routine Realtime(float seconds) {
        co_await wr::WaitForSecondsRealtime{seconds};
        ++steps;
        lastFrame = GetTime().frameCount;
    }
    // Has no end of its own; it runs until it is stopped or its object is deactivated or
    // destroyed.
    Routine EveryFrame() {
        for (;;) {
            ++steps;
            co_await wr::NextFrame{};
        }
    }
    // Takes a pointer because the handle does not exist yet while StartRoutine runs the first
    // stretch. It is read only after the first suspension, and the variable must live that long.
    Routine StopsItself(wr::RoutineHandle* self) {
        ++steps;
        co_await wr::NextFrame{};
        StopRoutine(*self);
        ++steps;  // runs: a routine ends at its next suspension
        co_await wr::NextFrame{};
        ++steps;  // never runs
    }
    // The shared pointer is taken by value, so the coroutine frame keeps the request alive while
    // it is suspended.
    Routine WaitsOn(std::shared_ptr<wr::WebRequest> request) {
        co_await wr::WaitForRequest{request};
        ++steps;
    }
};

struct Fixture {
    // Declared before host, whose initialiser already uses the scene.
    HeadlessEngine h;
    Host& host = h.scene().CreateObject("host").AddComponent<Host>();
};

}  // namespace

TEST(Routine, FirstStepRunsInsideStartAndScaledWaitEndsOnTime) {
    Fixture f;
    f.h.Step();  // frame 1
    auto handle = f.host.StartRoutine(f.host.Counting(0.2f, 1));
    EXPECT_EQ(f.host.steps, 1) << "the first step runs inside the start call";
    EXPECT_TRUE(f.host.IsRoutineRunning(handle));
    // 0.2 s at 60 frames per second is twelve frames after the frame it started in.
    f.h.Step(11);
    EXPECT_EQ(f.host.steps, 1);
    f.h.Step();
    EXPECT_EQ(f.host.steps, 2);
    EXPECT_EQ(f.host.lastFrame, 13);
    EXPECT_FALSE(f.host.IsRoutineRunning(handle));
}

TEST(Routine, ScaledWaitsFreezeAtTimeScaleZeroWhileRealtimeWaitsGoOn) {
    Fixture f;
    f.h.time().timeScale = 0.0f;
    f.host.StartRoutine(f.host.Counting(0.1f, 1));
    Host& other = f.h.scene().CreateObject("other").AddComponent<Host>();
    other.StartRoutine(other.Realtime(0.1f));
    f.h.Step(120);
    EXPECT_EQ(f.host.steps, 1) << "scaled wait must not end while time is stopped";
    EXPECT_EQ(other.steps, 1) << "a realtime wait ignores the time scale";
    f.h.time().timeScale = 0.5f;
    f.h.Step(11);
    EXPECT_EQ(f.host.steps, 1);
    f.h.Step(1);  // 12 frames at half speed = 0.1 s of scaled time
    EXPECT_EQ(f.host.steps, 2);
}

TEST(Routine, DiesWithItsObjectAndCannotStartOnAnInactiveOne) {
    Fixture f;
    auto handle = f.host.StartRoutine(f.host.EveryFrame());
    f.h.Step(3);
    EXPECT_EQ(f.host.steps, 4);
    f.host.Owner().SetActive(false);
    EXPECT_FALSE(f.host.IsRoutineRunning(handle));
    f.h.Step(3);
    EXPECT_EQ(f.host.steps, 4);
    f.host.Owner().SetActive(true);
    f.h.Step(3);
    EXPECT_EQ(f.host.steps, 4) << "reactivation does not bring a routine back";

    f.host.Owner().SetActive(false);
    {
        wr::CapturingLogSink log;
        EXPECT_FALSE(f.host.StartRoutine(f.host.EveryFrame()).Valid());
        EXPECT_EQ(log.Count(wr::LogLevel::Warning), 1);
    }
    // Still 4, so the refused coroutine ran not even its first stretch: calling EveryFrame() alone
    // does not count a step.
    EXPECT_EQ(f.host.steps, 4);

    f.host.Owner().SetActive(true);
    f.host.StartRoutine(f.host.EveryFrame());
    f.h.scene().Destroy(f.host.Owner());
    f.h.Step(3);
    EXPECT_EQ(f.h.engine().Routines().RunningCount(), 0);
}

TEST(Routine, StopByHandleAndFromInside) {
    Fixture f;
    auto a = f.host.StartRoutine(f.host.EveryFrame());
    f.host.StopRoutine(a);
    f.h.Step(2);
    EXPECT_EQ(f.host.steps, 1);

    f.host.steps = 0;
    wr::RoutineHandle self;
    self = f.host.StartRoutine(f.host.StopsItself(&self));
    f.h.Step(3);
    EXPECT_EQ(f.host.steps, 2);
    EXPECT_EQ(f.h.engine().Routines().RunningCount(), 0);
    f.host.StopRoutine(self);  // stale handle: harmless
}

TEST(Routine, WaitsForARequestAndRepeatsOnAScaledClock) {
    Fixture f;
    auto request = std::make_shared<wr::WebRequest>();
    f.host.StartRoutine(f.host.WaitsOn(request));
    f.h.Step(5);
    EXPECT_EQ(f.host.steps, 0);
    request->isDone = true;
    f.h.Step();
    EXPECT_EQ(f.host.steps, 1);

    int calls = 0;
    auto repeating = f.host.InvokeRepeating([&calls] { ++calls; }, 0.5f, 0.25f);
    f.h.Step(29);
    EXPECT_EQ(calls, 0);
    f.h.Step(1);  // 0.5 s
    EXPECT_EQ(calls, 1);
    f.h.Step(15);  // 0.75 s
    EXPECT_EQ(calls, 2);
    f.host.StopRoutine(repeating);
    // Sixty frames would leave room for four more calls.
    f.h.Step(60);
    EXPECT_EQ(calls, 2);
}

TEST(Routine, FramesAreReusedInSteadyPlay) {
    Fixture f;
    for (int i = 0; i < 4; ++i) {
        f.host.StartRoutine(f.host.Counting(0.05f, 2));
    }
    f.h.Step(30);
    // Each routine above has two waits of about three frames, so all four have ended within the 30
    // frames and their memory can serve the 200 routines started below.
    const auto heap = wr::FramePool::HeapAllocations();
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 4; ++i) {
            f.host.StartRoutine(f.host.Counting(0.05f, 2));
        }
        f.h.Step(30);
    }
    EXPECT_EQ(wr::FramePool::HeapAllocations(), heap);
}
