/*
 * Runs the components that fit the picture and the interface to the screen, each in a small scene
 * built inside a headless engine. The tests change the engine's screen, step one frame and read
 * back the camera viewport or the rectangles. Several of them also overwrite a result by hand and
 * step again: if the odd value survives, the component did no work on an unchanged screen. Scenes
 * are put together between BeginBuild and EndBuild, and some components have already applied
 * themselves when EndBuild returns.
 */
#include <gtest/gtest.h>

#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/CameraResolution.h"
#include "ui/NoteModeButtonSizeFitter.h"
#include "ui/PauseButtonImage.h"
#include "ui/SafeArea.h"

namespace {
// Writes the size straight into the engine's screen and leaves its safe area as it was, unlike the
// backend's SetScreenSize, which resets it. Components notice at the next Step.
void SetScreen(wr::HeadlessEngine& h, int width, int height) {
    h.engine().GetScreen().width = width;
    h.engine().GetScreen().height = height;
}
}  // namespace

TEST(CameraResolution, TheViewportKeepsSixteenByNineWithBands) {
    struct Case {
        int width, height;
        wr::Rect viewport;
    };
    // At 2560x1080 a 16:9 picture of full height is 1920 wide: 1920 / 2560 = 0.75, with bands of
    // (1 - 0.75) / 2 = 0.125. At 1080x1920 the height is 1080 * 9 / 16 = 607.5, which is
    // 0.31640625 of 1920.
    const Case cases[] = {
        {1920, 1080, {0.0f, 0.0f, 1.0f, 1.0f}},
        {1280, 720, {0.0f, 0.0f, 1.0f, 1.0f}},
        {2560, 1080, {0.125f, 0.0f, 0.75f, 1.0f}},
        {1440, 1080, {0.0f, 0.125f, 1.0f, 0.75f}},
        {1080, 1920, {0.0f, 0.341796875f, 1.0f, 0.31640625f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        wr::HeadlessEngine h;
        SetScreen(h, c.width, c.height);
        h.scene().BeginBuild();
        wr::SceneObject& o = h.scene().CreateObject("Camera");
        auto& camera = o.AddComponent<wr::Camera>();
        o.AddComponent<CameraResolution>();
        h.scene().EndBuild();
        h.Step();
        const wr::Rect v = camera.ViewportRect();
        EXPECT_NEAR(v.x, c.viewport.x, 1e-6f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-6f);
        EXPECT_NEAR(v.width, c.viewport.width, 1e-6f);
        EXPECT_NEAR(v.height, c.viewport.height, 1e-6f);

        // Only a new screen size makes it look again.
        camera.SetViewportRect({0.1f, 0.1f, 0.5f, 0.5f});
        h.Step();
        EXPECT_EQ(camera.ViewportRect(), (wr::Rect{0.1f, 0.1f, 0.5f, 0.5f}));
        // A square screen gives 562.5 / 1000 = 0.5625 of the height and bands of 0.21875, so the
        // viewport set by hand is replaced.
        SetScreen(h, 1000, 1000);
        h.Step();
        EXPECT_NEAR(camera.ViewportRect().y, 0.21875f, 1e-6f);
        EXPECT_NEAR(camera.ViewportRect().height, 0.5625f, 1e-6f);
    }
}

TEST(SafeArea, TheRectangleFollowsTheSafeAreaOnlyWhenItChanges) {
    wr::HeadlessEngine h;
    SetScreen(h, 1080, 2340);
    h.engine().GetScreen().safeArea = {0.0f, 132.0f, 1080.0f, 2076.0f};
    // The sink has to exist before EndBuild, since the start message is logged during that call
    // and no frame is stepped before it is counted.
    wr::CapturingLogSink log;
    h.scene().BeginBuild();
    wr::SceneObject& canvas = h.scene().CreateObject("Canvas");
    canvas.AddComponent<wr::Canvas>();
    wr::SceneObject& area = h.scene().CreateObject("SafeArea", &canvas);
    auto& rect = area.AddComponent<wr::RectTransform>();
    rect.Stretch();
    // Size and position both start away from zero, so the checks can tell the position being reset
    // from the size being left alone.
    rect.sizeDelta = {4.0f, 6.0f};
    rect.anchoredPosition = {9.0f, 9.0f};
    area.AddComponent<SafeArea>();
    h.scene().EndBuild();
    EXPECT_EQ(log.Count(wr::LogLevel::Info, "Safe Area Start"), 1);
    // Anchors are the safe area's edges as shares of the screen: 132 / 2340 = 0.0564 at the bottom
    // and (132 + 2076) / 2340 = 0.9436 at the top.
    EXPECT_NEAR(rect.anchorMin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(rect.anchorMin.y, 0.0564f, 1e-4f);
    EXPECT_NEAR(rect.anchorMax.x, 1.0f, 1e-4f);
    EXPECT_NEAR(rect.anchorMax.y, 0.9436f, 1e-4f);
    EXPECT_EQ(rect.anchoredPosition, (wr::Vec2{}));
    EXPECT_EQ(rect.sizeDelta, (wr::Vec2{4.0f, 6.0f})) << "the size offset is left alone";

    // A new screen size with the same safe area does not apply again.
    rect.anchorMin = {0.5f, 0.5f};
    SetScreen(h, 2340, 1080);
    h.Step();
    EXPECT_EQ(rect.anchorMin, (wr::Vec2{0.5f, 0.5f}));
    // A landscape phone with its notch on the left: the next frame follows.
    h.engine().GetScreen().safeArea = {132.0f, 63.0f, 2076.0f, 1017.0f};
    h.Step();
    // The same division now uses the 2340x1080 screen: the right edge is 132 + 2076 = 2208, and
    // the top is 63 + 1017 = 1080, the full height.
    EXPECT_NEAR(rect.anchorMin.x, 132.0f / 2340.0f, 1e-6f);
    EXPECT_NEAR(rect.anchorMin.y, 63.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(rect.anchorMax.x, 2208.0f / 2340.0f, 1e-6f);
    EXPECT_NEAR(rect.anchorMax.y, 1.0f, 1e-6f);
}

TEST(NoteModeButtonSizeFitter, BothTapAreasAreHalfTheScreenWideAndFollowEveryScreenChange) {
    wr::HeadlessEngine h;
    SetScreen(h, 1080, 720);
    h.scene().BeginBuild();
    wr::SceneObject& canvas = h.scene().CreateObject("Canvas");
    canvas.AddComponent<wr::Canvas>();
    // The left area hangs on the left screen edge with its pivot there, so a wider sizeDelta.x
    // grows it inwards; the right one mirrors it. Both stretch vertically, so a sizeDelta.y of 0
    // means full height.
    auto& left = h.scene().CreateObject("Left", &canvas).AddComponent<wr::RectTransform>();
    left.anchorMin = {0.0f, 0.0f};
    left.anchorMax = {0.0f, 1.0f};
    left.pivot = {0.0f, 0.5f};
    auto& right = h.scene().CreateObject("Right", &canvas).AddComponent<wr::RectTransform>();
    right.anchorMin = {1.0f, 0.0f};
    right.anchorMax = {1.0f, 1.0f};
    right.pivot = {1.0f, 0.5f};
    auto& fitter = canvas.AddComponent<NoteModeButtonSizeFitter>();
    // Both rectangles must be set before EndBuild: the widths are checked right after it, before
    // the first Step.
    fitter.left = &left;
    fitter.right = &right;
    h.scene().EndBuild();
    EXPECT_EQ(left.sizeDelta, (wr::Vec2{540.0f, 0.0f}));
    EXPECT_EQ(right.sizeDelta, (wr::Vec2{540.0f, 0.0f}));
    EXPECT_EQ(left.ScreenRect(), (wr::Rect{0.0f, 0.0f, 540.0f, 720.0f}));
    EXPECT_EQ(right.ScreenRect(), (wr::Rect{540.0f, 0.0f, 540.0f, 720.0f}));
    h.Step();
    left.sizeDelta = {300.0f, 0.0f};
    h.Step();
    EXPECT_EQ(left.sizeDelta, (wr::Vec2{300.0f, 0.0f})) << "an unchanged screen measures nothing";

    // Every change of the screen measures again: a resize, a rotation, a new safe area.
    SetScreen(h, 2000, 720);
    h.Step();
    EXPECT_EQ(left.ScreenRect(), (wr::Rect{0.0f, 0.0f, 1000.0f, 720.0f}));
    EXPECT_EQ(right.ScreenRect(), (wr::Rect{1000.0f, 0.0f, 1000.0f, 720.0f}));
    SetScreen(h, 720, 2000);
    h.Step();
    EXPECT_EQ(left.ScreenRect(), (wr::Rect{0.0f, 0.0f, 360.0f, 2000.0f}));
    EXPECT_EQ(right.ScreenRect(), (wr::Rect{360.0f, 0.0f, 360.0f, 2000.0f}));
    // A stale width is put in and just the safe area changes. The return to 720 / 2 = 360 shows
    // that the fitter watches the safe area as well as the size.
    left.sizeDelta = {300.0f, 0.0f};
    h.engine().GetScreen().safeArea = {0.0f, 40.0f, 720.0f, 1900.0f};
    h.Step();
    EXPECT_EQ(left.sizeDelta, (wr::Vec2{360.0f, 0.0f}));
}

TEST(PauseButtonImage, ShowsThePauseSymbolWhileRunningAndPlayWhilePaused) {
    wr::HeadlessEngine h;
    h.scene().BeginBuild();
    wr::SceneObject& o = h.scene().CreateObject("PauseIcon");
    auto& image = o.AddComponent<wr::Image>();
    auto& switcher = o.AddComponent<PauseButtonImage>();
    switcher.pauseImage = "icon_pause";
    switcher.playImage = "icon_play";
    h.scene().EndBuild();
    // The flag asks for the pause symbol; it does not say that the game is paused. False therefore
    // selects playImage.
    switcher.SetPauseButtonImage(false);
    EXPECT_EQ(image.sprite, "icon_play");
    switcher.SetPauseButtonImage(true);
    EXPECT_EQ(image.sprite, "icon_pause");
}

TEST(SafeArea, TheHeadlessBackendSetsTheScreenAndItsSafeAreaForTheNextFrame) {
    wr::HeadlessEngine h;
    h.scene().BeginBuild();
    wr::SceneObject& canvas = h.scene().CreateObject("Canvas");
    canvas.AddComponent<wr::Canvas>();
    wr::SceneObject& area = h.scene().CreateObject("SafeArea", &canvas);
    auto& rect = area.AddComponent<wr::RectTransform>();
    rect.Stretch();
    area.AddComponent<SafeArea>();
    h.scene().EndBuild();
    EXPECT_EQ(rect.ScreenRect(), (wr::Rect{0.0f, 0.0f, 1280.0f, 720.0f}));

    // A phone on its side with the notch on the left and the home bar at the bottom.
    h.backend().SetScreenSize(844, 390);
    // The safe area has to be set after the size, because SetScreenSize resets it. With y counted
    // from the bottom, 21 + 369 = 390 reaches the top edge, and 844 - 47 - 750 = 47 stays free on
    // the right.
    h.backend().SetSafeArea({47.0f, 21.0f, 750.0f, 369.0f});
    h.Step();
    EXPECT_EQ(rect.ScreenRect(), (wr::Rect{47.0f, 21.0f, 750.0f, 369.0f}));
    // A new screen size alone resets the safe area to the whole screen.
    h.backend().SetScreenSize(1024, 768);
    h.Step();
    EXPECT_EQ(rect.ScreenRect(), (wr::Rect{0.0f, 0.0f, 1024.0f, 768.0f}));
}
