/*
 * Plays one scripted session of device input twice and demands the same recording both times. The
 * first engine is driven by direct backend calls and captured after each step. The second is
 * driven by a replayer reading that recording and is captured the same way. Input is queued before
 * a step and captured after it, so both passes must agree on which frame number an event belongs
 * to. Checks in the second pass look at the input state itself, because two equal event lists
 * would not show that held keys, pointer deltas or the screen size came back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/HeadlessEngine.h"
#include "platform/headless/InputReplayer.h"
#include "platform/input/InputRecorder.h"

namespace wr {
namespace {

using Event = InputRecording::Event;

// Frame by frame, what a test's devices did: the awkward cases a recorder can get wrong.
void Script(int frame, HeadlessBackend& b) {
    // Calls within a case are in delivery order, and the checks rely on it: in frame 2 touch 1,
    // the mouse and touch 3 must become pointer events 0, 1 and 2. Frames 4, 6 and 7 fall to the
    // default, so quiet frames are covered too.
    switch (frame) {
        case 1:
            b.PressKey(KeyCode::D);
            b.PressKey(KeyCode::LeftArrow);
            b.ReleaseKey(KeyCode::LeftArrow);  // a tap inside one frame
            b.TouchDown(3, {100.0f, 200.0f});
            b.MouseMove({5.0f, 6.0f});  // a plain move: no pointer event
            break;
        case 2:
            b.ReleaseKey(KeyCode::D);
            b.PressKey(KeyCode::D);  // let go and pressed again in one frame
            b.TouchDown(1, {10.0f, 20.0f});
            b.MouseDown({50.0f, 60.0f});
            b.TouchMove(3, {110.0f, 190.0f});
            b.SetAxis(ControllerAxis::LeftX, -0.75f);
            b.ConnectController(true);
            b.PressButton(ControllerButton::A);
            break;
        case 3:
            b.MouseMove({70.0f, 80.0f});  // a drag while held
            b.TouchUp(3, {111.0f, 189.0f});
            b.ReleaseButton(ControllerButton::A);
            b.SetScreenSize(800, 600);
            break;
        case 5:
            b.MouseUp({71.0f, 81.0f});
            b.MouseMove({90.0f, 91.0f});  // then moved without a button
            b.TouchUp(1, {10.0f, 20.0f});
            b.SetAxis(ControllerAxis::LeftX, 0.0f);
            b.ConnectController(false);
            break;
        default:
            break;
    }
}

TEST(InputRecorder, AReplayDeliversTheSameInputFrameByFrame) {
    constexpr int kFrames = 7;
    InputRecording recording;
    {
        HeadlessEngine live;
        InputRecorder recorder;
        for (int f = 1; f <= kFrames; ++f) {
            Script(f, live.backend());
            live.Step();
            recorder.Capture(live.time().frameCount, live.engine().Input(),
                             live.engine().GetScreen(), recording.events);
        }
        // Captures append events and nothing else here sets the length. The last event is in frame
        // 5, so the two quiet frames after it are known from this count alone.
        recording.frames = kFrames;
    }
    // Every device change of the script is in the recording, in frame order.
    ASSERT_FALSE(recording.events.empty());
    EXPECT_EQ(recording.events.front().frame, 1);
    EXPECT_EQ(recording.events.back().frame, 5);

    HeadlessEngine again;
    InputReplayer replayer(recording);
    InputRecorder recorder;
    std::vector<Event> seen;
    for (int f = 1; f <= kFrames; ++f) {
        // The step moves the frame count on, so the events to queue are those of the next frame:
        // before the first step the count is 0 and frame 1 is asked for.
        replayer.Queue(again.time().frameCount + 1, again.backend());
        again.Step();
        recorder.Capture(again.time().frameCount, again.engine().Input(),
                         again.engine().GetScreen(), seen);
        const InputState& in = again.engine().Input();
        if (f == 1) {
            EXPECT_TRUE(in.GetKeyDown(KeyCode::LeftArrow) && in.GetKeyUp(KeyCode::LeftArrow));
            EXPECT_FALSE(in.GetKey(KeyCode::LeftArrow));
            EXPECT_EQ(in.MousePosition(), Vec2(5.0f, 6.0f));
            EXPECT_EQ(in.TouchCount(), 1);
        }
        if (f == 2) {
            EXPECT_TRUE(in.GetKey(KeyCode::D) && in.GetKeyDown(KeyCode::D) &&
                        in.GetKeyUp(KeyCode::D));
            ASSERT_EQ(in.PointerEvents().size(), 3u);
            EXPECT_EQ(in.PointerEvents()[1].pointerId, InputState::kMousePointerId);
            // Touch 3 went from (100, 200) in frame 1 to (110, 190), hence a delta of (10, -10).
            EXPECT_EQ(in.PointerEvents()[2].delta, Vec2(10.0f, -10.0f));
            EXPECT_EQ(in.GetAxis(ControllerAxis::LeftX), -0.75f);
            EXPECT_TRUE(in.ControllerConnected() && in.GetButtonDown(ControllerButton::A));
        }
        if (f == 3) {
            EXPECT_EQ(again.engine().GetScreen().width, 800);
        }
        if (f == 5) {
            EXPECT_FALSE(in.MouseHeld());
            // The button came up at (71, 81) and the mouse then moved on, which makes no pointer
            // event. The later position has to be recorded separately to come back.
            EXPECT_EQ(in.MousePosition(), Vec2(90.0f, 91.0f));
            EXPECT_EQ(in.TouchCount(), 0);
        }
    }
    EXPECT_EQ(seen, recording.events);
}

}  // namespace
}  // namespace wr
