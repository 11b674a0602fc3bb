/*
 * Checks how InputState answers reads by name through its ControllerMap. Tests set the device's
 * buttons and axes, then read them back by name, first through the standard mapping and then
 * through a changed one. Unknown names read as released or zero, and a refused mapping leaves the
 * earlier one in force.
 */
#include <gtest/gtest.h>

#include "platform/core/CapturingLogSink.h"
#include "platform/input/ControllerMap.h"
#include "platform/input/InputState.h"

using wr::ControllerAxis;
using wr::ControllerButton;
using wr::InputState;

TEST(ControllerMap, TheDpadReadsAsAnAxisOfTwoButtons) {
    struct Case {
        bool left, right;
        float value;
    };
    // Left counts -1 and right +1, so holding both gives -1 + 1 = 0, the same as holding neither.
    for (const Case c : {Case{false, false, 0.0f}, Case{true, false, -1.0f},
                         Case{false, true, 1.0f}, Case{true, true, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.left) + std::to_string(c.right));
        InputState s;
        s.SetButton(ControllerButton::DPadLeft, c.left);
        s.SetButton(ControllerButton::DPadRight, c.right);
        EXPECT_EQ(s.GetAxis("Dpad Horizontal"), c.value);
        EXPECT_EQ(s.GetAxis("Dpad Vertical"), 0.0f);
    }
}

TEST(ControllerMap, NamedReadsFollowTheMapAndUnknownNamesReadReleased) {
    InputState s;
    s.SetButton(ControllerButton::LeftShoulder, true);
    s.SetAxis(ControllerAxis::LeftY, -0.25f);
    EXPECT_TRUE(s.GetButton("Left Bumper"));
    // The press still counts as new because no frame passes between setting the button and this
    // read.
    EXPECT_TRUE(s.GetButtonDown("Left Bumper"));
    EXPECT_FALSE(s.GetButtonUp("Left Bumper"));
    EXPECT_EQ(s.GetAxis("Leftstick Vertical"), -0.25f) << "the device value, unsmoothed";
    // Names must match exactly: without its space this one is unknown.
    EXPECT_FALSE(s.GetButton("LeftBumper"));
    EXPECT_FALSE(s.GetButtonDown(""));
    EXPECT_EQ(s.GetAxis("Leftstick"), 0.0f);

    // A backend with another layout maps the names anew.
    s.Controllers().MapButton("Left Bumper", ControllerButton::X);
    // The first button is the negative end and the second the positive, so holding DPadUp alone
    // reads 1.
    s.Controllers().MapAxis("Leftstick Vertical", ControllerButton::DPadDown,
                            ControllerButton::DPadUp);
    // LeftShoulder is still held here, so a false reading shows that the old control no longer
    // answers to the name.
    EXPECT_FALSE(s.GetButton("Left Bumper"));
    s.SetButton(ControllerButton::X, true);
    s.SetButton(ControllerButton::DPadUp, true);
    EXPECT_TRUE(s.GetButton("Left Bumper"));
    EXPECT_EQ(s.GetAxis("Leftstick Vertical"), 1.0f);
}

TEST(ControllerMap, AMappingOntoNoControlIsRefused) {
    wr::CapturingLogSink log;
    wr::ControllerMap map = wr::ControllerMap::Standard();
    map.MapButton("A", ControllerButton::Count);
    map.MapAxis("Left Trigger", ControllerAxis::Count);
    map.MapAxis("Dpad Vertical", ControllerButton::Count, ControllerButton::DPadUp);
    // One warning for each refused call; a button pair is refused when just one of its two ends is
    // no control.
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "not mapped"), 3);
    EXPECT_EQ(map.FindButton("A"), ControllerButton::A) << "the old mapping stays";
    ASSERT_TRUE(map.FindAxis("Left Trigger").has_value());
    EXPECT_EQ(map.FindAxis("Left Trigger")->axis, ControllerAxis::LeftTrigger);
    ASSERT_TRUE(map.FindAxis("Dpad Vertical").has_value());
    EXPECT_EQ(map.FindAxis("Dpad Vertical")->positive, ControllerButton::DPadUp);
}
