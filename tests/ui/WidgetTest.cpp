/*
 * Checks the canvas, layout, press handling and widgets by running them in a headless engine and
 * reading back rectangles, sprites, callbacks and drawn items. Each test builds a small scene
 * through Ui, calls Done, then changes state directly or by input. Raw touches and mouse presses
 * go through the backend and need a Step before their effect is read, while UiDriver taps widgets
 * by hierarchy path or at a point. Screen points and rectangles have y growing upwards; the boxes
 * of drawn items are measured from the top left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiDriver.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

using wr::Vec2;

namespace {

// A canvas of its own with an event system, on a 1280x720 screen unless told otherwise.
struct Ui {
    wr::HeadlessEngine h;
    // These two point into the scene held by h and own nothing, so they must not be used once the
    // Ui is gone.
    wr::SceneObject* canvasObject = nullptr;
    wr::Canvas* canvas = nullptr;

    // Opens the scene build and leaves it open, so a test can add its own widgets before calling
    // Done. With the default mode the scale is 1, which lets the tests treat canvas units as
    // screen pixels.
    explicit Ui(wr::Canvas::ScaleMode mode = wr::Canvas::ScaleMode::ConstantPixelSize) {
        h.scene().BeginBuild();
        h.scene().CreateObject("EventSystem").AddComponent<wr::EventSystem>();
        canvasObject = &h.scene().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<wr::Canvas>();
        canvas->scaleMode = mode;
    }
    void Done() { h.scene().EndBuild(); }

    // Adds a new RectTransform on each call, so call it once per object. Position and size are in
    // canvas units; pixels come out only after the canvas scale is applied. Size is added to the
    // span between the anchors, so zero means "as large as the span" on a stretched axis and "no
    // extent" where the anchors meet.
    wr::RectTransform& Rect(wr::SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                            Vec2 position, Vec2 size) {
        auto& r = o.AddComponent<wr::RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return r;
    }
    // A button of `size` centred at `at` (pixels from the canvas centre).
    wr::Button& MakeButton(const char* name, Vec2 at, Vec2 size,
                           wr::SceneObject* parent = nullptr) {
        // Without a parent the button goes straight under the canvas, after the children already
        // there, so the order of MakeButton calls decides which of two overlapping buttons is on
        // top.
        wr::SceneObject& o =
            h.scene().CreateObject(name, parent != nullptr ? parent : canvasObject);
        Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        auto& image = o.AddComponent<wr::Image>();
        image.sprite = "ui_button";
        auto& button = o.AddComponent<wr::Button>();
        // The button changes its look by swapping the sprite on this image, which is why the tests
        // read the state back through targetGraphic.
        button.targetGraphic = &image;
        button.normalSprite = "ui_button";
        button.pressedSprite = "ui_button_pressed";
        button.disabledSprite = "ui_button_disabled";
        return button;
    }
};

}  // namespace

TEST(RectTransform, AnchorsPivotPositionAndSizeOnAScaledCanvas) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        wr::Rect expected;  // screen pixels on 844x390, canvas scale 390/720
    };
    // The height is the tighter fit: 390 / 720 is about 0.542, against 844 / 1280 at about 0.659.
    const float s = 390.0f / 720.0f;
    // Expected boxes give the bottom-left corner and the size. For the top-right case the pivot is
    // the box's own top-right corner, 20 units left of and 10 below the screen's: the left edge is
    // 844 - (20 + 100) * s = 779 and the bottom edge is 390 - (10 + 100) * s, about 330.4. In the
    // stretched case a size of -40 shrinks the full span, which leaves 20 units on each side.
    const std::vector<Case> cases = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {},
         {200.0f, 100.0f},
         {422.0f - 100.0f * s, 195.0f - 50.0f * s, 200.0f * s, 100.0f * s}},
        {"top-right corner with an inset",
         {1.0f, 1.0f},
         {1.0f, 1.0f},
         {1.0f, 1.0f},
         {-20.0f, -10.0f},
         {100.0f, 100.0f},
         {844.0f - 120.0f * s, 390.0f - 110.0f * s, 100.0f * s, 100.0f * s}},
        {"stretched with a margin",
         {0.0f, 0.0f},
         {1.0f, 1.0f},
         {0.5f, 0.5f},
         {},
         {-40.0f, -40.0f},
         {20.0f * s, 20.0f * s, 844.0f - 40.0f * s, 390.0f - 40.0f * s}},
        {"left column, full height",
         {0.0f, 0.0f},
         {0.0f, 1.0f},
         {0.0f, 0.5f},
         {},
         {300.0f, 0.0f},
         {0.0f, 0.0f, 300.0f * s, 390.0f}},
    };
    Ui ui(wr::Canvas::ScaleMode::ScaleWithScreenSize);
    // The screen size has to be set before any rectangle is read, since both the anchors and the
    // scale depend on it.
    ui.h.engine().GetScreen().width = 844;
    ui.h.engine().GetScreen().height = 390;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wr::SceneObject& o = ui.h.scene().CreateObject(c.name, ui.canvasObject);
        const wr::Rect r =
            ui.Rect(o, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size).ScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
    ui.Done();
}

// The scale is the smaller of width / 1280 and height / 720. On 1024x768 these are 0.8 and about
// 1.07, so 0.8 is used and the canvas measures 1280x960 units: the reference area still fits, with
// room to spare in height.
TEST(Canvas, ScaleWithScreenSizeFitsTheReferenceOnEveryScreen) {
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case c : {Case{1280, 720, 1.0f}, Case{844, 390, 390.0f / 720.0f},
                         Case{1024, 768, 0.8f}, Case{2560, 1440, 2.0f}}) {
        Ui ui(wr::Canvas::ScaleMode::ScaleWithScreenSize);
        ui.Done();
        // The size changes after the build is done, so the scale has to follow the current screen
        // and not one noted while building.
        ui.h.engine().GetScreen().width = c.width;
        ui.h.engine().GetScreen().height = c.height;
        EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), c.scale) << c.width << "x" << c.height;
        // Dividing pixels by the scale gives the canvas size in units, which may exceed the
        // reference but not fall short of it; the small allowance covers float rounding.
        EXPECT_GE(static_cast<float>(c.width) / c.scale, 1280.0f - 1e-3f);
        EXPECT_GE(static_cast<float>(c.height) / c.scale, 720.0f - 1e-3f);
    }
}

TEST(RectTransform, ScreenToLocalIsRelativeToThePivotAndFailsWithoutAScale) {
    Ui ui;
    wr::SceneObject& o = ui.h.scene().CreateObject("Box", ui.canvasObject);
    // Both anchors sit at the canvas's bottom-left corner and the scale is 1, so the pivot, here
    // the box's centre, lies at screen point (300, 200). The point (350, 180) is therefore (50,
    // -20) from it.
    auto& rect =
        ui.Rect(o, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {300.0f, 200.0f}, {200.0f, 100.0f});
    ui.Done();
    Vec2 local;
    ASSERT_TRUE(rect.ScreenPointToLocalPointInRectangle({350.0f, 180.0f}, local));
    EXPECT_EQ(local, (Vec2{50.0f, -20.0f}));
    rect.SetScreenPosition({640.0f, 360.0f});
    EXPECT_EQ(rect.ScreenPosition(), (Vec2{640.0f, 360.0f}));

    EXPECT_FALSE(rect.ScreenPointToLocalPointInRectangle({NAN, 1.0f}, local));
    // In constant pixel mode this field is the scale itself. At zero there is no way back from
    // pixels to units, so the conversion has to report failure.
    ui.canvas->scaleFactor = 0.0f;
    // A marker value unlike any earlier result, so that a write by the failing call would show.
    local = {7.0f, 7.0f};
    EXPECT_FALSE(rect.ScreenPointToLocalPointInRectangle({350.0f, 180.0f}, local));
    EXPECT_EQ(local, (Vec2{7.0f, 7.0f})) << "a failed conversion leaves the point alone";
}

TEST(EventSystem, APressGoesToTheTopmostWidgetAndStaysWithIt) {
    Ui ui;
    // Around the canvas centre (640, 360), Below covers x from 440 to 840 and Above covers 640 to
    // 840. So x = 740 lies on both, and x = 500 on Below alone.
    wr::Button& below = ui.MakeButton("Below", {0.0f, 0.0f}, {400.0f, 200.0f});
    wr::Button& above = ui.MakeButton("Above", {100.0f, 0.0f}, {200.0f, 200.0f});
    ui.Done();
    int belowClicks = 0;
    int aboveClicks = 0;
    below.onClick.AddListener([&] { ++belowClicks; });
    above.onClick.AddListener([&] { ++aboveClicks; });
    wr::HeadlessBackend& input = ui.h.backend();

    // Where both lie, the later one in the hierarchy is on top.
    input.TouchDown(0, {740.0f, 360.0f});
    // The touch takes effect during the step, so the pressed state and the claim are read after
    // it.
    ui.h.Step();
    EXPECT_TRUE(above.Pressed());
    EXPECT_EQ(above.targetGraphic->sprite, "ui_button_pressed");
    EXPECT_TRUE(ui.h.engine().Input().PointerClaimed(0));
    EXPECT_EQ(ui.h.engine().Input().UnclaimedTouchCount(), 0) << "not the play field's";
    // Sliding onto the lower button: still the upper one's press; up there is no click.
    input.TouchMove(0, {500.0f, 360.0f});
    // The finger lifts over Below, but Above still owns the press. Neither clicks: one was not
    // under the release, the other was not where the press began.
    input.TouchUp(0, {500.0f, 360.0f});
    ui.h.Step();
    EXPECT_FALSE(above.Pressed());
    EXPECT_EQ(aboveClicks + belowClicks, 0);
    EXPECT_FALSE(ui.h.engine().Input().PointerClaimed(0));

    // Down and up on the lower one's own part, by the mouse: a click.
    input.MouseDown({500.0f, 360.0f});
    ui.h.Step();
    // The pointer has moved a little but is still on the same button, so the release counts as a
    // click.
    input.MouseUp({510.0f, 365.0f});
    ui.h.Step();
    EXPECT_EQ(belowClicks, 1);

    // Off every widget a press belongs to the play field.
    input.TouchDown(3, {50.0f, 50.0f});
    ui.h.Step();
    EXPECT_EQ(ui.h.engine().Input().UnclaimedTouchCount(), 1);
}

TEST(Button, ADisabledButtonLooksDisabledTakesThePressAndDoesNotClick) {
    Ui ui;
    // Larger than the button and centred behind it, so a press that got past the disabled button
    // would land here and be counted.
    wr::Button& below = ui.MakeButton("Below", {0.0f, 0.0f}, {400.0f, 400.0f});
    wr::Button& button = ui.MakeButton("Button", {0.0f, 0.0f}, {200.0f, 200.0f});
    ui.Done();
    // Its caption greys with it and comes back.
    wr::Image caption;
    const wr::Color ink{0.1f, 0.1f, 0.2f, 1.0f};
    const wr::Color muted{0.4f, 0.4f, 0.4f, 1.0f};
    button.contents.push_back({&caption, ink, muted});
    // The caption was added to the list directly, so the look is applied by hand to give it its
    // first colour. The setters used below do this themselves.
    button.ApplyLook();
    EXPECT_EQ(caption.color.r, ink.r);
    int clicks = 0;
    int belowClicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    below.onClick.AddListener([&] { ++belowClicks; });
    wrtest::UiDriver driver(ui.h);

    // Two separate switches disable a button. The second pass turns interactable back on first, so
    // that the disabled look and the missing click can come only from the enabled flag.
    for (bool viaInteractable : {true, false}) {
        if (viaInteractable) {
            button.SetInteractable(false);
        } else {
            button.SetInteractable(true);
            button.SetEnabled(false);
        }
        EXPECT_EQ(button.targetGraphic->sprite, "ui_button_disabled");
        EXPECT_EQ(caption.color.r, muted.r);
        driver.Tap("Canvas/Button");
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(belowClicks, 0) << "the press does not fall through";
    }
    button.SetEnabled(true);
    EXPECT_EQ(button.targetGraphic->sprite, "ui_button");
    EXPECT_EQ(caption.color.r, ink.r);
    driver.Tap("Canvas/Button");
    EXPECT_EQ(clicks, 1);
}

// The first tap starts with two listeners. The first one clears the list and adds "next", so
// "second" is dropped although it was registered when the click began, and "next" has to wait for
// the following tap. A listener may therefore rebuild its own button's list while it runs.
TEST(Button, ListenersClearedByAListenerAreNotRunInThatClick) {
    Ui ui;
    wr::Button& button = ui.MakeButton("Button", {}, {200.0f, 200.0f});
    ui.Done();
    std::vector<std::string> ran;
    button.onClick.AddListener([&] {
        ran.push_back("first");
        button.onClick.RemoveAllListeners();
        button.onClick.AddListener([&] { ran.push_back("next"); });
    });
    button.onClick.AddListener([&] { ran.push_back("second"); });
    wrtest::UiDriver driver(ui.h);
    driver.Tap("Canvas/Button");
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    driver.Tap("Canvas/Button");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "next"}));
}

TEST(Toggle, ClicksFlipAndAGroupKeepsExactlyOneOn) {
    Ui ui;
    std::vector<wr::Toggle*> toggles;
    for (const char* name : {"English", "Korean"}) {
        wr::SceneObject& o = ui.h.scene().CreateObject(name, ui.canvasObject);
        // The first toggle goes 200 units left of centre and the second 200 right. Each is 200
        // wide, so they do not overlap and a tap reaches just one.
        ui.Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                {toggles.empty() ? -200.0f : 200.0f, 0.0f}, {200.0f, 100.0f});
        auto& image = o.AddComponent<wr::Image>();
        auto& toggle = o.AddComponent<wr::Toggle>();
        toggle.targetGraphic = &image;
        toggle.onSprite = "toggle_on";
        toggle.offSprite = "toggle_off";
        toggles.push_back(&toggle);
    }
    ui.Done();
    wr::Toggle& english = *toggles[0];
    wr::Toggle& korean = *toggles[1];
    std::vector<std::string> heard;
    english.onValueChanged.AddListener(
        [&](bool on) { heard.push_back(std::string("en ") + (on ? "on" : "off")); });
    korean.onValueChanged.AddListener(
        [&](bool on) { heard.push_back(std::string("ko ") + (on ? "on" : "off")); });
    wrtest::UiDriver driver(ui.h);

    // Alone, a toggle flips on every click and reports each change.
    driver.Tap("Canvas/English");
    driver.Tap("Canvas/English");
    EXPECT_EQ(heard, (std::vector<std::string>{"en on", "en off"}));
    EXPECT_EQ(english.targetGraphic->sprite, "toggle_off");

    // A group lists the other toggles, not the toggle itself, and has to be set on both sides for
    // either one to switch the other off.
    english.group = {&korean};
    korean.group = {&english};
    english.SetIsOn(true);
    // Drops what was reported while setting up, so the next check sees the click alone.
    heard.clear();
    driver.Tap("Canvas/Korean");
    EXPECT_TRUE(korean.IsOn());
    EXPECT_FALSE(english.IsOn());
    // The order matters to listeners: the toggle being switched off reports before the one that
    // was clicked.
    EXPECT_EQ(heard, (std::vector<std::string>{"en off", "ko on"}));
    EXPECT_EQ(korean.targetGraphic->sprite, "toggle_on");
    heard.clear();
    driver.Tap("Canvas/Korean");
    EXPECT_TRUE(korean.IsOn()) << "the one that is on stays on";
    EXPECT_TRUE(heard.empty());
    korean.SetIsOn(true);
    EXPECT_TRUE(heard.empty()) << "setting the same state reports nothing";
}

TEST(Slider, TheValueIsClampedAndDrawnAsTheFillsShare) {
    Ui ui;
    wr::SceneObject& bar = ui.h.scene().CreateObject("Bar", ui.canvasObject);
    ui.Rect(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600.0f, 40.0f});
    bar.AddComponent<wr::Image>().sprite = "bar_back";
    wr::SceneObject& fill = ui.h.scene().CreateObject("Fill", &bar);
    // The fill is anchored to the bar's left edge at full height and has no width of its own, so
    // the width drawn later comes from the slider.
    auto& fillRect = ui.Rect(fill, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {}, {});
    fill.AddComponent<wr::Image>().sprite = "bar_fill";
    auto& slider = bar.AddComponent<wr::Slider>();
    slider.fillRect = &fillRect;
    ui.Done();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    wrtest::UiDriver driver(ui.h);

    // Out-of-range values go to the nearer end and NaN reads as 0. A value of 0.25 gives a fill
    // 150 pixels wide on the 600 pixel bar; at 0 the fill is still among the drawn items, with no
    // width.
    for (const auto& [set, shown] :
         {std::pair{0.25f, 0.25f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {NAN, 0.0f}}) {
        slider.SetValue(set);
        EXPECT_FLOAT_EQ(slider.Value(), shown);
        const wr::RenderItem* item = driver.Item("Fill");  // drawn after its bar
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->box.width, 600.0f * shown, 1e-3f);
    }
    // Four sets but three reports: the value was already 0 when NaN was set, so nothing changed.
    // The reported values are the clamped ones.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f, 0.0f}));

    // An interactable slider follows the finger along its length.
    driver.TapAt({340.0f + 450.0f, 360.0f});
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    slider.interactable = false;
    // This point would give 0.25 if the slider still took input.
    driver.TapAt({340.0f + 150.0f, 360.0f});
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
}

TEST(Canvas, DrawsEnabledWidgetsInHierarchyOrderAtTheirScreenBoxes) {
    Ui ui;
    wr::SceneObject& panel = ui.h.scene().CreateObject("Panel", ui.canvasObject);
    // Hung from the canvas's top-left corner, 10 units in and 20 down. Counted from the top, as
    // drawn items are, its box starts at (10, 20).
    ui.Rect(panel, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {10.0f, -20.0f}, {300.0f, 200.0f});
    panel.AddComponent<wr::Image>().sprite = "ui_panel";
    wr::SceneObject& caption = ui.h.scene().CreateObject("Caption", &panel);
    // Stretched over the panel with no margin, so the caption's box equals the panel's.
    ui.Rect(caption, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {});
    auto& label = caption.AddComponent<wr::TextLabel>();
    label.SetText("한국어 OK");
    label.fontSize = 30.0f;
    // Made before the panel's caption, but a child of a later sibling: drawn after both.
    wr::SceneObject& later = ui.h.scene().CreateObject("Later", ui.canvasObject);
    // This object has a rectangle but no widget, so it does not appear among the drawn names
    // itself; it only places its child in the order.
    ui.Rect(later, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10.0f, 10.0f});
    wr::SceneObject& dot = ui.h.scene().CreateObject("Dot", &later);
    ui.Rect(dot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10.0f, 10.0f});
    dot.AddComponent<wr::Image>();
    ui.Done();
    wrtest::UiDriver driver(ui.h);

    // Asks the driver afresh on each call, so the checks below see the effect of changes made in
    // between.
    auto names = [&] {
        std::vector<std::string> out;
        for (const wr::RenderItem& item : driver.Dump().Items()) {
            out.emplace_back(item.objectName);
        }
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Panel", "Caption", "Dot"}));
    const wr::RenderItem* text = driver.Item("Caption", wr::RenderItem::Kind::Text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->space, wr::RenderItem::Space::Canvas);
    EXPECT_EQ(text->box, (wr::Rect{10.0f, 20.0f, 300.0f, 200.0f})) << "top-left pixels";
    EXPECT_EQ(text->text, "한국어 OK");
    EXPECT_FLOAT_EQ(text->fontPixels, 30.0f);

    // Two ways to hide something: disabling the label component and deactivating the whole object.
    // Each must take its item out of the drawn list.
    label.SetEnabled(false);
    dot.SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Panel"}));
    // Only the dot returns, in its old place in the order; the label stays disabled.
    dot.SetActive(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"Panel", "Dot"}));
}
