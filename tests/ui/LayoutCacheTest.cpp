/*
 * Checks that cached rectangle results are dropped whenever something they depend on changes. Two
 * identical small trees are built for each kind of change: the warm one is laid out and read
 * first, so its results are cached, while the fresh one is not read until the change is in. Both
 * then take one frame, and the drawn box, screen rectangle, size and scale must agree. A result
 * left over from before the change shows up as a difference between the two trees.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiDriver.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using wr::Vec2;

namespace {

// Canvas > Panel > Box > Holder (no rectangle) > Dot (drawn), and a second panel, Other. A
// rectangle's result is kept between reads; after any change the dot must be drawn where a
// tree built fresh with the same change draws it.
struct LayoutTree {
    wr::HeadlessEngine h;
    wr::Canvas* canvas = nullptr;
    wr::SceneObject* holder = nullptr;
    wr::SceneObject* dotObject = nullptr;
    wr::SceneObject* otherObject = nullptr;
    wr::RectTransform* panel = nullptr;
    wr::RectTransform* box = nullptr;
    wr::RectTransform* dot = nullptr;
    wr::RectTransform* other = nullptr;

    // Static, so that a change can also use it to put a rectangle on an object that was built
    // without one, as the case for Holder does.
    static wr::RectTransform& Rect(wr::SceneObject& o, Vec2 min, Vec2 max, Vec2 pivot,
                                   Vec2 position, Vec2 size) {
        auto& r = o.AddComponent<wr::RectTransform>();
        r.anchorMin = min;
        r.anchorMax = max;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return r;
    }

    LayoutTree() {
        h.scene().BeginBuild();
        wr::SceneObject& c = h.scene().CreateObject("Canvas");
        canvas = &c.AddComponent<wr::Canvas>();
        // The canvas scales with the screen, so a change of screen size or of the reference
        // resolution has to reach the dot through the scale as well as through its ancestors'
        // rectangles.
        canvas->scaleMode = wr::Canvas::ScaleMode::ScaleWithScreenSize;
        wr::SceneObject& p = h.scene().CreateObject("Panel", &c);
        panel =
            &Rect(p, {0.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {20.0f, 10.0f}, {-40.0f, -20.0f});
        wr::SceneObject& b = h.scene().CreateObject("Box", &p);
        box = &Rect(b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {5.0f, -5.0f}, {200.0f, 120.0f});
        // Holder gets no rectangle, so the dot's layout has to look past it to Box. Adding a
        // rectangle here later changes which ancestor the dot is laid out in, though the dot's own
        // fields stay the same.
        holder = &h.scene().CreateObject("Holder", &b);
        dotObject = &h.scene().CreateObject("Dot", holder);
        dot = &Rect(*dotObject, {0.25f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {3.0f, 4.0f},
                    {10.0f, 6.0f});
        dotObject->AddComponent<wr::Image>().sprite = "ui_button";
        otherObject = &h.scene().CreateObject("Other", &c);
        other = &Rect(*otherObject, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -30.0f},
                      {300.0f, 100.0f});
        h.scene().EndBuild();
    }

    // The box comes from the draw list, not from the RectTransform, so what is really drawn is
    // compared. A dot that is not drawn gives an empty rectangle, which the width check on the
    // first read turns into a failure.
    wr::Rect Drawn() {
        wrtest::UiDriver driver(h);
        const wr::RenderItem* item = driver.Item("Dot");
        return item != nullptr ? item->box : wr::Rect{};
    }
};

// One edit and the name it is traced by. It is applied to two separate trees, so it must work only
// through the tree it is given.
struct Change {
    std::string what;
    std::function<void(LayoutTree&)> apply;
};

}  // namespace

TEST(LayoutCache, AfterEveryKindOfChangeTheDrawnBoxIsTheOneAFreshLayoutGives) {
    const std::vector<Change> changes = {
        {"the top rectangle moves", [](LayoutTree& t) { t.panel->anchoredPosition.x += 37.0f; }},
        {"the top rectangle's anchors change",
         [](LayoutTree& t) {
             t.panel->anchorMax = {1.0f, 0.7f};
         }},
        {"the middle rectangle grows",
         [](LayoutTree& t) {
             t.box->sizeDelta = {260.0f, 90.0f};
         }},
        {"the middle rectangle's pivot moves",
         [](LayoutTree& t) {
             t.box->pivot = {0.0f, 1.0f};
         }},
        {"the drawn rectangle's anchor changes",
         [](LayoutTree& t) {
             t.dot->anchorMin = {0.0f, 0.5f};
         }},
        {"the drawn rectangle moves",
         [](LayoutTree& t) {
             t.dot->anchoredPosition = {-8.0f, 2.0f};
         }},
        {"the screen changes size", [](LayoutTree& t) { t.h.backend().SetScreenSize(1000, 900); }},
        {"the canvas's reference changes",
         [](LayoutTree& t) {
             t.canvas->referenceResolution = {800.0f, 600.0f};
         }},
        {"the drawn object changes parent",
         [](LayoutTree& t) { t.dotObject->SetParent(t.otherObject, false); }},
        {"a rectangle comes in between",
         [](LayoutTree& t) {
             LayoutTree::Rect(*t.holder, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {7.0f, 7.0f},
                              {});
         }},
        {"its screen position is set",
         [](LayoutTree& t) {
             t.dot->SetScreenPosition({400.0f, 300.0f});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Both made first: making objects changes the scene's structure, which would hide a
        // parent lookup that is not made again when only one object changes its parent.
        LayoutTree warm;
        LayoutTree fresh;
        const wr::Rect before = warm.Drawn();
        ASSERT_GT(before.width, 0.0f);
        (void)warm.dot->ScreenRect();  // read again, so that the result is cached
        change.apply(warm);
        warm.h.Step();
        const wr::Rect drawn = warm.Drawn();
        const wr::Rect rect = warm.dot->ScreenRect();
        const Vec2 size = warm.dot->Size();
        const float scale = warm.dot->Scale();

        // Never read before the change.
        change.apply(fresh);
        fresh.h.Step();
        const wr::Rect expected = fresh.Drawn();
        // Guards the case itself: if the edit left the dot where it was, a stale result would
        // equal the right one and the comparisons below would prove nothing.
        EXPECT_NE(expected, before) << "the change moves the dot";
        // No tolerance is given, since both trees compute from the same numbers.
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(rect, fresh.dot->ScreenRect());
        EXPECT_EQ(size, fresh.dot->Size());
        EXPECT_EQ(scale, fresh.dot->Scale());
    }
}
