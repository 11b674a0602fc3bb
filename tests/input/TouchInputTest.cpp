#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TouchPad.h"
#include "input/TouchInput.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"

using wr::LogLevel;
using Axis = TouchInput::TouchAxisCode;
using Button = TouchInput::TouchButtonCode;

TEST(TouchInput, AnUnregisteredCodeLogsOnEveryLookupAndReadsNeutral) {
    struct Case {
        // Names the failing case through SCOPED_TRACE, since all cases share the same assertions.
        std::string name;
        std::function<bool()> readsNeutral;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"axis Horizontal", [] { return TouchInput::GetAxis(Axis::Horizontal) == 0.0f; },
         "TouchAxis could not found"},
        {"axis Vertical", [] { return TouchInput::GetAxis(Axis::Vertical) == 0.0f; },
         "TouchAxis could not found"},
        {"down LEFT_BTN", [] { return !TouchInput::GetButtonDown(Button::LEFT_BTN); },
         "TouchCode could not found"},
        {"held RIGHT_BTN", [] { return !TouchInput::GetButton(Button::RIGHT_BTN); },
         "TouchCode could not found"},
        {"up NONE", [] { return !TouchInput::GetButtonUp(Button::NONE); },
         "TouchCode could not found"},
    };
    wr::HeadlessEngine h;
    // A control under another code must not answer for these.
    auto& pad = TouchPad::Place(h.scene(), {Button::A}, {});
    // All three flags are raised so that a button lookup wrongly answered by this pad would return
    // true and fail its case.
    pad.down = pad.held = pad.up = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink for each case starts the counts at zero; one shared sink would carry the
        // earlier cases' lines into the size check.
        wr::CapturingLogSink log;
        EXPECT_TRUE(c.readsNeutral());
        EXPECT_TRUE(c.readsNeutral());
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 2) << "one line per lookup";
        // Together with the count above, this shows that the two expected errors are the whole
        // output.
        EXPECT_EQ(log.Lines().size(), 2u);
    }
}

TEST(TouchInput, ARegisteredControlAnswersAndTheFirstUnderACodeKeepsIt) {
    wr::HeadlessEngine h;
    auto& first = TouchPad::Place(h.scene(), {Button::LEFT_BTN}, {Axis::Horizontal});
    // Each value set here differs from the second pad's, so every answer below tells which pad
    // gave it: -0.25 against 1.0, down true against false, up false against true.
    first.horizontal = -0.25f;
    first.down = true;
    first.up = false;

    wr::CapturingLogSink log;
    auto& second = TouchPad::Place(h.scene(), {Button::LEFT_BTN}, {Axis::Horizontal});
    second.horizontal = 1.0f;
    second.down = false;
    second.up = true;
    EXPECT_EQ(log.Count(LogLevel::Error, "LEFT_BTN Already Registered"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Horizontal Already Registered"), 1);
    EXPECT_EQ(log.Lines().size(), 2u);

    EXPECT_EQ(TouchInput::GetAxis(Axis::Horizontal), -0.25f);
    EXPECT_TRUE(TouchInput::GetButtonDown(Button::LEFT_BTN));
    EXPECT_FALSE(TouchInput::GetButtonUp(Button::LEFT_BTN));
    // TouchPad has two bases, so the cast selects its ICustomTouchInput part, the pointer type the
    // lookup is compared by.
    EXPECT_EQ(TouchInput::Find(static_cast<int32_t>(Button::LEFT_BTN)),
              static_cast<ICustomTouchInput*>(&first));
}

TEST(TouchInput, ADestroyedControlLeavesTheRegistryAndFreesItsCode) {
    wr::HeadlessEngine h;
    auto& gone = TouchPad::Place(h.scene(), {Button::RIGHT_BTN}, {Axis::Vertical});
    gone.held = true;
    // Proves the pad answered while it lived; otherwise the false after its destruction would show
    // nothing.
    ASSERT_TRUE(TouchInput::GetButton(Button::RIGHT_BTN));
    // The reference must not be used after the next step, which frees the pad.
    h.scene().Destroy(gone.Owner());
    h.Step();  // the object is freed at the end of the frame

    {
        wr::CapturingLogSink log;
        EXPECT_FALSE(TouchInput::GetButton(Button::RIGHT_BTN));
        EXPECT_EQ(TouchInput::GetAxis(Axis::Vertical), 0.0f);
        EXPECT_EQ(log.Count(LogLevel::Error, "TouchCode could not found"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "TouchAxis could not found"), 1);
    }

    wr::CapturingLogSink log;
    auto& next = TouchPad::Place(h.scene(), {Button::RIGHT_BTN}, {});
    next.held = true;
    // Counts errors of any text, so a leftover entry reported as already registered would fail
    // here.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(TouchInput::GetButton(Button::RIGHT_BTN));
}

TEST(TouchInput, RegisteringNoControlIsRefused) {
    wr::CapturingLogSink log;
    TouchInput::RegisterTouchInput(Button::X, nullptr);
    TouchInput::RegisterTouchInput(Axis::Vertical, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "X not registered"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Vertical not registered"), 1);
    // Find takes the plain number of a code, for buttons and axes alike, hence the casts.
    EXPECT_EQ(TouchInput::Find(static_cast<int32_t>(Button::X)), nullptr);
    EXPECT_EQ(TouchInput::Find(static_cast<int32_t>(Axis::Vertical)), nullptr);
    EXPECT_FALSE(TouchInput::GetButton(Button::X)) << "and the lookup does not crash";
}

TEST(TouchInput, EachEngineHasARegistryOfItsOwn) {
    wr::HeadlessEngine first;
    auto& pad = TouchPad::Place(first.scene(), {Button::LEFT_BTN}, {Axis::Horizontal});
    pad.horizontal = 1.0f;
    ASSERT_EQ(TouchInput::GetAxis(Axis::Horizontal), 1.0f);
    {
        // A second game (a bot's run inside a test) neither sees nor blocks the first one's.
        wr::HeadlessEngine second;
        wr::CapturingLogSink log;
        // This lookup logs a not-found error into the sink, which is why the later check counts
        // only the "Already Registered" lines.
        EXPECT_EQ(TouchInput::GetAxis(Axis::Horizontal), 0.0f);
        auto& other = TouchPad::Place(second.scene(), {Button::LEFT_BTN}, {Axis::Horizontal});
        // -1 differs from both the neutral 0 and the first pad's 1, so the next check can only
        // pass on this pad's answer.
        other.horizontal = -1.0f;
        EXPECT_EQ(TouchInput::GetAxis(Axis::Horizontal), -1.0f);
        EXPECT_EQ(log.Count(LogLevel::Error, "Already Registered"), 0);
    }
    EXPECT_EQ(TouchInput::GetAxis(Axis::Horizontal), 1.0f) << "the first engine is current again";
}
