/*
 * Feeds scripted fingers to an on-screen stick and button and checks both what is drawn and what
 * TouchInput reports. Controls builds the scene; a finger event set on the backend reaches the
 * control under it in the next frame, and the control's state is then read directly or through
 * TouchInput by its code. Expected pixels follow from a 1280x720 screen with the stick on the left
 * half, so they can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "input/InputManager.h"
#include "input/TouchAxis.h"
#include "input/TouchButton.h"
#include "input/TouchInput.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using Axis = TouchInput::TouchAxisCode;
using Code = TouchInput::TouchButtonCode;
using wr::Vec2;

namespace {

// A pixel canvas holding a stick over the left half of the screen and a tap area over the
// right half, on a 1280x720 screen, fed by scripted fingers.
struct Controls {
    wr::HeadlessEngine h;
    TouchAxis* stick = nullptr;
    TouchButton* button = nullptr;

    explicit Controls(float deadZone = 0.0f, float restAlpha = 0.0f) {
        wr::Scene& scene = h.scene();
        scene.BeginBuild();
        scene.CreateObject("EventSystem").AddComponent<wr::EventSystem>();
        // The stick rests visibly only for a touch player.
        scene.CreateObject(InputManager::kObjectName).AddComponent<InputManager>().inputType =
            InputManager::InputType::MobileTouch;
        wr::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<wr::Canvas>();
        wr::SceneObject& area = Area(canvas, "Stick", {0.0f, 0.0f}, {0.5f, 1.0f});
        stick = &area.AddComponent<TouchAxis>();
        stick->deadZone = deadZone;
        stick->restAlpha = restAlpha;
        stick->restAnchor = {0.25f, 0.5f};
        stick->bg = &Picture(area, "Base", 200.0f);
        // The handle is a child of the base, so its anchored position is measured from the base,
        // and 0 means at rest.
        stick->center = &Picture(stick->bg->Owner(), "Handle", 80.0f);
        wr::SceneObject& tap = Area(canvas, "Tap", {0.5f, 0.0f}, {1.0f, 1.0f});
        button = &tap.AddComponent<TouchButton>();
        button->buttonCode = Code::LEFT_BTN;
        scene.EndBuild();
        h.Step();
    }

    // With no size delta the rectangle is exactly the anchored share of its parent: the stick's
    // anchors 0 to 0.5 make it 640 px wide on a 1280 px screen. The image is fully transparent but
    // is not taken out of raycasts, so the area receives touches without being seen.
    wr::SceneObject& Area(wr::SceneObject& parent, const char* name, Vec2 min, Vec2 max) {
        wr::SceneObject& o = h.scene().CreateObject(name, &parent);
        auto& rect = o.AddComponent<wr::RectTransform>();
        rect.anchorMin = min;
        rect.anchorMax = max;
        rect.sizeDelta = {};
        o.AddComponent<wr::Image>().color.a = 0.0f;
        return o;
    }
    wr::Image& Picture(wr::SceneObject& parent, const char* name, float size) {
        wr::SceneObject& o = h.scene().CreateObject(name, &parent);
        o.AddComponent<wr::RectTransform>().sizeDelta = {size, size};
        auto& image = o.AddComponent<wr::Image>();
        // A finger on a picture has to reach the area beneath, which holds the control.
        image.raycastTarget = false;
        return image;
    }
    Vec2 Handle() const { return stick->center->Layout()->anchoredPosition; }
};

}  // namespace

// The base is 200 px wide, so 100 px from the press is full deflection: a drag of 50 gives 0.5,
// and 400 is cut to 1. The limit is on length, not on each axis, so (100, 100) becomes (0.707,
// 0.707). Vertical drag goes to z, leaving y at 0. The handle travels 66.667 px at full
// deflection, hence 33.333 at 0.5.
TEST(TouchAxis, TheStickCentresUnderTheFingerAndReadsTheDragAgainstItsBase) {
    struct Case {
        Vec2 drag;  // from the press, in pixels
        float x, z;
        Vec2 handle;
    };
    const Case cases[] = {
        {{50.0f, 0.0f}, 0.5f, 0.0f, {33.333f, 0.0f}},
        {{0.0f, -100.0f}, 0.0f, -1.0f, {0.0f, -66.667f}},
        {{100.0f, 100.0f}, 0.70711f, 0.70711f, {47.14f, 47.14f}},
        {{-400.0f, 0.0f}, -1.0f, 0.0f, {-66.667f, 0.0f}},
    };
    Controls c;
    wr::HeadlessBackend& finger = c.h.backend();
    EXPECT_FALSE(c.stick->bg->Enabled()) << "hidden until a finger goes down";
    const Vec2 press{300.0f, 250.0f};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.drag.x << "," << k.drag.y);
        finger.TouchDown(1, press);
        c.h.Step();
        EXPECT_TRUE(c.stick->bg->Enabled());
        EXPECT_TRUE(c.stick->center->Enabled());
        EXPECT_EQ(c.stick->bg->Layout()->ScreenPosition(), press);
        EXPECT_EQ(c.Handle(), (Vec2{})) << "a press alone does not move the handle";
        finger.TouchMove(1, press + k.drag);
        c.h.Step();
        EXPECT_NEAR(c.stick->InputVector().x, k.x, 1e-4f);
        EXPECT_EQ(c.stick->InputVector().y, 0.0f);
        EXPECT_NEAR(c.stick->InputVector().z, k.z, 1e-4f);
        EXPECT_NEAR(TouchInput::GetAxis(Axis::Horizontal), k.x, 1e-4f);
        EXPECT_NEAR(TouchInput::GetAxis(Axis::Vertical), k.z, 1e-4f);
        EXPECT_NEAR(c.Handle().x, k.handle.x, 1e-2f);
        EXPECT_NEAR(c.Handle().y, k.handle.y, 1e-2f);
        EXPECT_FALSE(c.stick->GetButtonDown() || c.stick->GetButton() || c.stick->GetButtonUp());
        finger.TouchUp(1, press + k.drag);
        c.h.Step();
        EXPECT_EQ(c.stick->InputVector(), (wr::Vec3{}));
        EXPECT_EQ(c.Handle(), (Vec2{}));
        EXPECT_FALSE(c.stick->bg->Enabled());
    }
    EXPECT_EQ(c.h.engine().Input().UnclaimedTouchCount(), 0);
}

// With a rest alpha the stick waits faintly at its rest point, comes up whole under a finger,
// and goes back when the finger lifts; the drag reads the same as for a hidden stick.
TEST(TouchAxis, AFaintStickWaitsAtItsRestPointBetweenTouches) {
    Controls c(0.0f, 0.3f);
    wr::HeadlessBackend& finger = c.h.backend();
    const Vec2 rest{160.0f, 360.0f};  // a quarter of the 640 px wide area, half its height
    auto atRest = [&] {
        EXPECT_TRUE(c.stick->bg->Enabled());
        EXPECT_TRUE(c.stick->center->Enabled());
        EXPECT_FLOAT_EQ(c.stick->bg->color.a, 0.3f);
        EXPECT_FLOAT_EQ(c.stick->center->color.a, 0.3f);
        EXPECT_EQ(c.stick->bg->Layout()->ScreenPosition(), rest);
        EXPECT_EQ(c.Handle(), (Vec2{}));
    };
    atRest();
    const Vec2 press{420.0f, 200.0f};
    finger.TouchDown(1, press);
    c.h.Step();
    EXPECT_FLOAT_EQ(c.stick->bg->color.a, 1.0f) << "whole under the finger";
    EXPECT_EQ(c.stick->bg->Layout()->ScreenPosition(), press);
    finger.TouchMove(1, press + Vec2{50.0f, 0.0f});
    c.h.Step();
    EXPECT_NEAR(TouchInput::GetAxis(Axis::Horizontal), 0.5f, 1e-4f);
    finger.TouchUp(1, press + Vec2{50.0f, 0.0f});
    c.h.Step();
    EXPECT_EQ(TouchInput::GetAxis(Axis::Horizontal), 0.0f);
    atRest();
    // A turned screen keeps it at the same point of its area.
    c.h.backend().SetScreenSize(720, 1280);
    // Upright, the area is 360 px wide and 1280 px high, so the rest anchor of 0.25 and 0.5 lands
    // on 90 and 640.
    c.h.Step();
    EXPECT_EQ(c.stick->bg->Layout()->ScreenPosition(), (Vec2{90.0f, 640.0f}));
}

// The dead zone shapes only what GetAxis returns; InputVector keeps the raw 0.2. The bound itself
// still reads 0, and a value past it is passed on unscaled: 21 px gives 0.21, not a figure counted
// from the edge of the zone.
TEST(TouchAxis, ValuesUpToTheDeadZoneReadZeroAndSwitchingOffZeroesAtOnce) {
    Controls c(0.2f);
    wr::HeadlessBackend& finger = c.h.backend();
    finger.TouchDown(0, {300.0f, 300.0f});
    finger.TouchMove(0, {320.0f, 300.0f});  // 0.2
    c.h.Step();
    EXPECT_FLOAT_EQ(c.stick->InputVector().x, 0.2f);
    EXPECT_EQ(TouchInput::GetAxis(Axis::Horizontal), 0.0f);
    finger.TouchMove(0, {321.0f, 300.0f});  // 0.21
    c.h.Step();
    EXPECT_NEAR(TouchInput::GetAxis(Axis::Horizontal), 0.21f, 1e-5f);
    EXPECT_TRUE(c.h.engine().Input().TouchCount() == 1);
    EXPECT_EQ(c.h.engine().Input().UnclaimedTouchCount(), 1) << "steering is play";

    // The zero shows with no frame in between, so nothing steers on after the stick is gone. The
    // finger is still down when the stick returns, but its drag began before the switch-off and
    // must not be picked up again.
    c.stick->Owner().SetActive(false);
    EXPECT_EQ(c.stick->InputVector(), (wr::Vec3{}));
    c.stick->Owner().SetActive(true);
    finger.TouchMove(0, {400.0f, 300.0f});
    c.h.Step();
    EXPECT_EQ(TouchInput::GetAxis(Axis::Horizontal), 0.0f) << "the finger left with the stick";
}

// An edge lives for 0.02 s. One frame of 1/60 s is only 0.0167 s, so the edge is still there after
// the press frame, and the second frame brings the total to 0.033 s and ends it. The clock is real
// time, so the same count holds at time scale 0.
TEST(TouchButton, EdgesLastTwoHundredthsOfRealTime) {
    Controls c;
    wr::HeadlessBackend& finger = c.h.backend();
    const Vec2 at{1000.0f, 300.0f};

    // At 60 frames a second the down edge survives the press frame's step and not the next.
    finger.TouchDown(2, at);
    c.h.Step();
    EXPECT_TRUE(TouchInput::GetButtonDown(Code::LEFT_BTN));
    EXPECT_FALSE(TouchInput::GetButton(Code::LEFT_BTN)) << "held only once it drags";
    c.h.Step();
    EXPECT_FALSE(TouchInput::GetButtonDown(Code::LEFT_BTN));
    finger.TouchMove(2, at + Vec2{5.0f, 0.0f});
    c.h.Step();
    EXPECT_TRUE(TouchInput::GetButton(Code::LEFT_BTN));

    // Time scale 0 does not stop the edges.
    c.h.time().timeScale = 0.0f;
    finger.TouchUp(2, at);
    c.h.Step();
    EXPECT_TRUE(TouchInput::GetButtonUp(Code::LEFT_BTN));
    EXPECT_FALSE(TouchInput::GetButton(Code::LEFT_BTN));
    c.h.Step();
    EXPECT_FALSE(TouchInput::GetButtonUp(Code::LEFT_BTN));

    // A tap within one frame shows its down edge with its up, for as long as any down edge.
    finger.TouchDown(2, at);
    finger.TouchUp(2, at);
    c.h.Step();
    EXPECT_TRUE(TouchInput::GetButtonDown(Code::LEFT_BTN)) << "a quick tap is a press";
    EXPECT_TRUE(TouchInput::GetButtonUp(Code::LEFT_BTN));
    EXPECT_FALSE(TouchInput::GetButton(Code::LEFT_BTN));
    c.h.Step();
    EXPECT_FALSE(TouchInput::GetButtonDown(Code::LEFT_BTN));
    EXPECT_FALSE(TouchInput::GetButtonUp(Code::LEFT_BTN));
}

// The button follows one finger at a time. While the down edge lives a second press is dropped,
// its release included; once the edge is over a new press takes the button, and from then on the
// release of the old finger is dropped.
TEST(TouchButton, ASecondFingerIsIgnoredWhileTheDownEdgeLivesAndTakesOverAfter) {
    Controls c;
    wr::HeadlessBackend& finger = c.h.backend();
    finger.TouchDown(1, {900.0f, 300.0f});
    c.h.Step(0);
    finger.TouchDown(2, {1100.0f, 300.0f});
    c.h.Step();  // both in the same frame: the second is ignored
    finger.TouchUp(2, {1100.0f, 300.0f});
    c.h.Step();
    EXPECT_FALSE(TouchInput::GetButtonUp(Code::LEFT_BTN)) << "the ignored finger's up";

    c.h.Step(2);
    finger.TouchDown(3, {1000.0f, 300.0f});
    c.h.Step();
    EXPECT_TRUE(TouchInput::GetButtonDown(Code::LEFT_BTN));
    c.h.Step(2);
    finger.TouchUp(1, {900.0f, 300.0f});
    c.h.Step();
    EXPECT_FALSE(TouchInput::GetButtonUp(Code::LEFT_BTN)) << "the first finger lost the button";
    finger.TouchUp(3, {1000.0f, 300.0f});
    c.h.Step();
    EXPECT_TRUE(TouchInput::GetButtonUp(Code::LEFT_BTN));
}

// The code is assigned before EndBuild, so it is in place when the second button tries to
// register. The refusal is logged once and the first button keeps the code, which Find confirms.
TEST(TouchButton, ASecondButtonUnderTheSameCodeIsRefused) {
    Controls c;
    wr::CapturingLogSink log;
    c.h.scene().BeginBuild();
    auto& second = c.h.scene().CreateObject("Second").AddComponent<TouchButton>();
    second.buttonCode = Code::LEFT_BTN;
    c.h.scene().EndBuild();
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "LEFT_BTN Already Registered"), 1);
    EXPECT_EQ(TouchInput::Find(static_cast<int32_t>(Code::LEFT_BTN)),
              static_cast<ICustomTouchInput*>(c.button));
}
