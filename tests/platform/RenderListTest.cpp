/*
 * Checks what the engine hands over for drawing: which items are listed, in what order, and with
 * which screen boxes. The tests build objects in a headless engine, step it, and then read the
 * render list; the step matters because the list is compared as a frame left it. Camera choice is
 * tested here too, since world items are placed through the main camera while canvas items do
 * without one. Stage supplies the usual scene, and the tests about cameras build their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessEngine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

using wr::HeadlessEngine;
using wr::RenderItem;
using Names = std::vector<std::string>;

namespace {

// A 1280x720 screen seen by a camera 5 units high at the origin: 72 pixels a unit, the world's
// origin at pixel (640, 360).
struct Stage {
    HeadlessEngine h;
    wr::Camera* camera = nullptr;

    Stage() {
        auto& o = h.scene().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<wr::Camera>();
        // This is half the visible height: 10 units fill the 720 rows, which gives the 72 pixels a
        // unit used in the expected boxes.
        camera->orthographicSize = 5.0f;
    }

    // The name serves both as object name and as sprite, so Drawn and Find can identify the item
    // in the list.
    wr::SpriteRenderer& Sprite(const char* name, int layer, int order, wr::Vec2 at = {}) {
        auto& o = h.scene().CreateObject(name);
        o.SetPosition(at);
        auto& s = o.AddComponent<wr::SpriteRenderer>();
        s.sprite = name;
        s.sortingLayer = layer;
        s.sortingOrder = order;
        return s;
    }

    wr::WorldText& Label(const char* name, RenderItem::Space space, wr::Vec2 at = {}) {
        auto& o = h.scene().CreateObject(name);
        o.SetPosition(at);
        auto& t = o.AddComponent<wr::WorldText>();
        t.space = space;
        t.SetText(name);
        return t;
    }

    // Callers step the engine first, so that the list reflects their latest changes.
    const std::vector<RenderItem>& Items() { return h.engine().GetRenderList().Items(); }

    // Names in list order, from the back to the front: the last one is drawn on top.
    Names Drawn() {
        Names names;
        for (const RenderItem& item : Items()) {
            names.emplace_back(item.objectName);
        }
        return names;
    }

    // Returns the first item with that name, or null when nothing by that name is drawn. The
    // pointer leads into the engine's own list, so look the item up again after a step instead of
    // keeping it.
    const RenderItem* Find(const std::string& name) {
        for (const RenderItem& item : Items()) {
            if (item.objectName == name) {
                return &item;
            }
        }
        return nullptr;
    }
};

// World positions reach pixels through float arithmetic, so boxes are compared to within a
// thousandth of a pixel.
void ExpectBox(const wr::Rect& box, const wr::Rect& expected) {
    EXPECT_NEAR(box.x, expected.x, 1e-3f);
    EXPECT_NEAR(box.y, expected.y, 1e-3f);
    EXPECT_NEAR(box.width, expected.width, 1e-3f);
    EXPECT_NEAR(box.height, expected.height, 1e-3f);
}

}  // namespace

TEST(RenderList, DrawOrderIsLayerOrderCreationWithTheCanvasOverTheWorldAsThingsComeAndGo) {
    Stage s;
    auto& hud = s.Label("hud", RenderItem::Space::Canvas);
    hud.sortingLayer = -5;  // a canvas item still draws over every world item
    // Layer outranks order: at layer 1 this covers b, c and d at layer 0, although its order of
    // -100 is the lowest here.
    auto& a = s.Sprite("a", 1, -100);
    auto& b = s.Sprite("b", 0, 5);
    s.Sprite("c", 0, -3);
    auto& d = s.Sprite("d", 0, 5);  // same key as b, made later: over b
    s.Label("w", RenderItem::Space::World);
    auto& e = s.Sprite("e", 0, 0);

    struct Step {
        const char* what;
        std::function<void()> act;
        Names expected;
    };
    // The steps build on one another, so their order matters: the third list lacks b as well as d
    // because b is still off. Once e is destroyed, no later step may use its reference.
    const Step steps[] = {
        {"as built", [] {}, {"c", "w", "e", "b", "d", "a", "hud"}},
        {"b's renderer switched off",
         [&] { b.SetEnabled(false); },
         {"c", "w", "e", "d", "a", "hud"}},
        {"d's object deactivated",
         [&] { d.Owner().SetActive(false); },
         {"c", "w", "e", "a", "hud"}},
        // Rejoining in the other order changes nothing: creation decides, not joining.
        {"d then b back",
         [&] {
             d.Owner().SetActive(true);
             b.SetEnabled(true);
         },
         {"c", "w", "e", "b", "d", "a", "hud"}},
        {"e destroyed", [&] { s.h.scene().Destroy(e.Owner()); }, {"c", "w", "b", "d", "a", "hud"}},
        {"a moved under everything",
         [&] { a.sortingLayer = -1; },
         {"a", "c", "w", "b", "d", "hud"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        s.h.Step();
        // In the last step a drops to layer -1 and goes beneath c, yet hud stays on top at layer
        // -5, because the space is compared before the layer.
        EXPECT_EQ(s.Drawn(), step.expected);
    }
}

// The engine's and the scene's lookups are one rule: the oldest tagged camera, else the
// oldest, whatever order the cameras were switched on in.
TEST(RenderList, BothMainCameraLookupsPickTheOldestCameraWhateverTheOrderOfEnabling) {
    HeadlessEngine h;
    auto camera = [&](const char* name, bool tagged) -> wr::Camera& {
        auto& o = h.scene().CreateObject(name);
        if (tagged) {
            o.SetTag("MainCamera");
        }
        return o.AddComponent<wr::Camera>();
    };
    // Asks the engine and the scene the same question, so the two lookups cannot drift apart
    // unnoticed. A null expectation means that neither may find a camera.
    auto both = [&](wr::Camera* expected, const char* when) {
        EXPECT_EQ(h.engine().MainCamera(), expected) << when;
        EXPECT_EQ(h.scene().MainCamera(), expected) << when;
    };
    auto& side = camera("side", false);
    auto& first = camera("first", true);
    auto& second = camera("second", true);
    both(&first, "two tagged: the older");
    first.SetEnabled(false);
    both(&second, "the older one off");
    first.SetEnabled(true);
    both(&first, "back on: still the older, though enabled last");
    // One tagged camera goes through its object and the other through its component; either way it
    // must leave the choice, so that the untagged ones are considered.
    first.Owner().SetActive(false);
    second.SetEnabled(false);
    side.SetEnabled(false);
    side.SetEnabled(true);
    auto& late = camera("late", false);
    both(&side, "no tagged one: the oldest untagged, though enabled after the late one");
    late.SetEnabled(false);
    // The lookups are checked before the step as well as after it: a destroyed camera has to drop
    // out at once, not when the frame ends.
    h.scene().Destroy(side.Owner());
    both(nullptr, "destroyed this frame: no camera");
    h.Step();
    both(nullptr, "none left enabled");
}

TEST(RenderList, BoxesAreScreenPixelsFromTheTopLeftThroughTheMainCamera) {
    Stage s;
    // The position is the centre of the sprite. With pixel y growing downwards, (1, 2) lands at
    // pixel (712, 216), and a box of 144 by 72 around it starts at (640, 180).
    auto& sprite = s.Sprite("sprite", 0, 0, {1.0f, 2.0f});
    sprite.size = {2.0f, 1.0f};
    sprite.color = {0.5f, 0.25f, 1.0f, 0.4f};
    sprite.flipX = true;
    sprite.Owner().SetRotation(30.0f);
    auto& world = s.Label("SCORE", RenderItem::Space::World, {0.0f, -1.0f});
    world.fontHeight = 0.5f;
    world.align = RenderItem::Align::Left;
    // This position is a centre too: 50 pixels up from the bottom plus half the height of 40 puts
    // the top edge 70 above the bottom, at row 650.
    auto& canvas = s.Label("panel", RenderItem::Space::Canvas, {100.0f, 50.0f});
    canvas.size = {200.0f, 40.0f};
    canvas.fontHeight = 24.0f;
    canvas.wrap = true;
    s.h.Step();

    const RenderItem* item = s.Find("sprite");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, RenderItem::Kind::Sprite);
    EXPECT_EQ(item->sprite, "sprite");
    // x 0..2 and y 1.5..2.5 in the world; y 180 is 2.5 units above the middle row of 360.
    ExpectBox(item->box, {640.0f, 180.0f, 144.0f, 72.0f});
    EXPECT_EQ(item->color, (wr::Color{0.5f, 0.25f, 1.0f, 0.4f}));
    EXPECT_TRUE(item->flipX);
    EXPECT_FALSE(item->flipY);
    EXPECT_FLOAT_EQ(item->rotation, 30.0f) << "the box stays the unrotated one";

    item = s.Find("SCORE");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, RenderItem::Kind::Text);
    EXPECT_EQ(item->text, "SCORE");
    // Without a width the box fits five glyphs of 0.6 of the line height: 1.5 units.
    ExpectBox(item->box, {640.0f - 54.0f, 360.0f + 72.0f - 18.0f, 108.0f, 36.0f});
    EXPECT_FLOAT_EQ(item->fontPixels, 36.0f);
    // Alignment travels with the item and does not shift the box, which stays centred on column
    // 640.
    EXPECT_EQ(item->align, RenderItem::Align::Left);

    item = s.Find("panel");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->space, RenderItem::Space::Canvas);
    // Canvas positions count from the bottom left like the screen's; boxes from the top left.
    ExpectBox(item->box, {0.0f, 720.0f - 70.0f, 200.0f, 40.0f});
    EXPECT_FLOAT_EQ(item->fontPixels, 24.0f);
    EXPECT_TRUE(item->wrap);

    // A bigger screen, a moved camera: the world scales with the screen's height and follows
    // the camera; the canvas stays in pixels.
    s.h.backend().SetScreenSize(1600, 900);
    s.camera->Owner().SetPosition({1.0f, 2.0f});
    s.h.Step();
    // 900 rows over 10 units give 90 pixels a unit. The camera now sits on the sprite's centre, so
    // the box of 180 by 90 is centred on the screen at (800, 450).
    ExpectBox(s.Find("sprite")->box, {800.0f - 90.0f, 450.0f - 45.0f, 180.0f, 90.0f});
    ExpectBox(s.Find("panel")->box, {0.0f, 900.0f - 70.0f, 200.0f, 40.0f});
}

TEST(RenderList, WorldItemsNeedACameraAndTheTaggedOneWins) {
    HeadlessEngine h;
    auto& sprite = h.scene().CreateObject("sprite").AddComponent<wr::SpriteRenderer>();
    auto& hud = h.scene().CreateObject("hud").AddComponent<wr::WorldText>();
    hud.space = RenderItem::Space::Canvas;
    h.Step();
    ASSERT_EQ(h.engine().GetRenderList().Size(), 1u) << "no camera: only the canvas draws";
    EXPECT_EQ(h.engine().GetRenderList().Items()[0].objectName, "hud");

    auto& side = h.scene().CreateObject("side").AddComponent<wr::Camera>();
    side.Owner().SetPosition({10.0f, 0.0f});
    auto& mainObject = h.scene().CreateObject("main");
    mainObject.SetTag("MainCamera");
    auto& main = mainObject.AddComponent<wr::Camera>();
    // Asked before the next step, so the choice must already count a camera that was only just
    // added.
    EXPECT_EQ(h.engine().MainCamera(), &main) << "the tag beats the older camera";
    h.Step();
    ASSERT_EQ(h.engine().GetRenderList().Size(), 2u);
    // World items come before canvas items, so index 0 is the sprite. It sits at the origin, as
    // the main camera does, and so appears at the middle column.
    EXPECT_NEAR(h.engine().GetRenderList().Items()[0].box.Center().x, 640.0f, 1e-3f);

    main.SetEnabled(false);
    EXPECT_EQ(h.engine().MainCamera(), &side);
    h.Step();
    EXPECT_LT(h.engine().GetRenderList().Items()[0].box.XMax(), 0.0f)
        << "seen from the camera 10 units to the right, the sprite is off the left edge";
    // With no camera left, the sprite leaves the list while its renderer stays registered. That is
    // the state the test began in, from which adding a camera was enough to make it appear.
    side.Owner().SetActive(false);
    EXPECT_EQ(h.engine().MainCamera(), nullptr);
    h.Step();
    EXPECT_EQ(h.engine().GetRenderList().Size(), 1u);
    EXPECT_TRUE(sprite.InRenderPass()) << "still enabled, only not seen";
}

namespace {

// A widget as the UI draws one: a panel and its caption with the same keys, the caption last.
struct Panel : wr::Component, wr::Drawable {
    void AppendRenderItems(wr::RenderList& list, const wr::RenderContext&) const override {
        RenderItem item;
        item.space = RenderItem::Space::Canvas;
        item.objectName = "panel";
        // Both items carry the component's creation number. With space, layer and order equal as
        // well, nothing but the order of the Add calls separates the panel from its caption.
        item.sequence = static_cast<std::uint64_t>(CreationOrder());
        list.Add(item);
        item.kind = RenderItem::Kind::Text;
        // The same item is reused, so the caption keeps the space and sequence set for the panel
        // and differs only in kind and name.
        item.objectName = "caption";
        list.Add(item);
    }
    // Registration follows the enabled state, so the engine does not ask a disabled panel for
    // items. Enabling again puts the panel behind those already registered.
    void OnEnable() override { GetEngine().AddDrawable(*this); }
    void OnDisable() override { GetEngine().RemoveDrawable(*this); }
};

}  // namespace

TEST(RenderList, ADrawablesOwnItemsKeepTheirOrderAmongManyWithTheSameKeys) {
    Stage s;
    // Many panels on the same layer and order, so that the sort has real work to do.
    for (int i = 0; i < 40; ++i) {
        s.h.scene().CreateObject("before").AddComponent<Panel>();
    }
    auto& panel = s.h.scene().CreateObject("mine").AddComponent<Panel>();
    for (int i = 0; i < 40; ++i) {
        s.h.scene().CreateObject("after").AddComponent<Panel>();
    }
    // If joining decided the order, this panel's items would move to the end, at 160 and 161.
    // Creation order keeps them at 80 and 81, after the 40 earlier panels with two items each.
    panel.SetEnabled(false);
    panel.SetEnabled(true);  // joins last
    s.h.Step();
    const auto& items = s.Items();
    // 40 panels before, one in the middle and 40 after make 81, each adding two items.
    ASSERT_EQ(items.size(), 162u);
    EXPECT_EQ(items[80].objectName, "panel");
    // Every panel writes the same item name, so the sequence is what proves that this one belongs
    // to the panel that was switched off and on.
    EXPECT_EQ(items[80].sequence, static_cast<std::uint64_t>(panel.CreationOrder()));
    EXPECT_EQ(items[81].objectName, "caption");
    // Walks the list in pairs: a panel at each even index, its caption right behind it with the
    // same sequence. A sort that did not preserve the order of equal items could swap the two and
    // draw a panel over its own caption.
    for (std::size_t i = 0; i < items.size(); i += 2) {
        EXPECT_EQ(items[i].objectName, "panel") << i;
        EXPECT_EQ(items[i + 1].sequence, items[i].sequence) << i;
    }
}
