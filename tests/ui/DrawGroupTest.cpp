#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiDriver.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "ui/PanelIntro.h"

namespace {

using Kind = wr::RenderItem::Kind;

// A canvas with images in a tree; `group` puts a group on an object after its image, which
// must still come first.
struct Tree {
    wr::HeadlessEngine h;
    wr::SceneObject* canvas = nullptr;

    Tree() {
        h.scene().BeginBuild();
        canvas = &h.scene().CreateObject("Canvas");
        canvas->AddComponent<wr::Canvas>();
        canvas->AddComponent<wr::RectTransform>();
    }
    wr::SceneObject& Add(const char* name, wr::SceneObject* parent, bool group = false) {
        wr::SceneObject& o = h.scene().CreateObject(name, parent != nullptr ? parent : canvas);
        auto& rect = o.AddComponent<wr::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
        rect.sizeDelta = {100.0f, 100.0f};
        o.AddComponent<wr::Image>().sprite = name;
        if (group) {
            o.AddComponent<wr::DrawGroup>();
        }
        return o;
    }
    // Each item as its name, a group as "[name n]" with the count of items it holds.
    std::vector<std::string> Drawn() {
        wrtest::UiDriver ui(h);
        std::vector<std::string> out;
        for (const wr::RenderItem& item : ui.Dump().Items()) {
            out.push_back(item.kind == Kind::Group ? "[" + std::string(item.objectName) + " " +
                                                         std::to_string(item.groupItems) + "]"
                                                   : std::string(item.objectName));
        }
        return out;
    }
};

}  // namespace

// A group stands before everything of its object and its children and counts just those:
// nested groups count inside theirs, a sibling after the group is not in it, and a hidden
// child leaves the count.
TEST(DrawGroup, CountsTheItemsOfItsSubtreeAndNoMore) {
    Tree t;
    t.Add("Before", nullptr);
    wr::SceneObject& outer = t.Add("Outer", nullptr, true);
    t.Add("A", &outer);
    wr::SceneObject& inner = t.Add("Inner", &outer, true);
    wr::SceneObject& b = t.Add("B", &inner);
    t.Add("C", &outer);
    t.Add("After", nullptr);
    t.h.scene().EndBuild();
    t.h.Step();
    EXPECT_EQ(t.Drawn(), (std::vector<std::string>{"Before", "[Outer 6]", "Outer", "A", "[Inner 2]",
                                                   "Inner", "B", "C", "After"}));
    b.SetActive(false);
    t.h.Step();
    EXPECT_EQ(t.Drawn(), (std::vector<std::string>{"Before", "[Outer 5]", "Outer", "A", "[Inner 1]",
                                                   "Inner", "C", "After"}));
    inner.SetActive(false);
    t.h.Step();
    EXPECT_EQ(t.Drawn(),
              (std::vector<std::string>{"Before", "[Outer 3]", "Outer", "A", "C", "After"}));
}

// The menu comes on as one: its group fades in over a fifth of a second of real time while it
// rises into place; with reduced motion it only fades. The marker's box is the menu's box.
TEST(DrawGroup, TheMenuFadesInAsOneWhenItComesBack) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        wr::MemoryPreferenceStore prefs;
        wr::GameFixture f(wr::GameFixture::TutorialDone(prefs));
        wrtest::UiDriver ui(f.headless());
        f.Step();
        f.ui().reducedMotion = reduced;
        f.StartStage();
        ASSERT_FALSE(ui.Showing("MainMenu"));
        f.ui().QuitGame();
        f.Step(2);
        ASSERT_TRUE(ui.Showing("MainMenu"));
        const wr::RenderItem* group = ui.Item("MainMenu", Kind::Group);
        ASSERT_NE(group, nullptr);
        EXPECT_GT(group->color.a, 0.0f);
        EXPECT_LT(group->color.a, 1.0f) << "part way in";
        const auto* menu = ui.Find("MainMenu")->GetComponent<wr::RectTransform>();
        EXPECT_EQ(menu->anchoredPosition.y < 0.0f, !reduced) << "rises unless motion is reduced";
        f.Step(12);  // past 0.2 s
        group = ui.Item("MainMenu", Kind::Group);
        ASSERT_NE(group, nullptr);
        EXPECT_FLOAT_EQ(group->color.a, 1.0f);
        EXPECT_FLOAT_EQ(menu->anchoredPosition.y, 0.0f);
        EXPECT_TRUE(ui.Find("MainMenu")->GetComponent<PanelIntro>()->Settled());
        const wr::Rect box = ui.Item("Box")->box;  // the menu's box is the first "Box" drawn
        EXPECT_FLOAT_EQ(group->box.x, box.x);
        EXPECT_FLOAT_EQ(group->box.width, box.width);
        EXPECT_EQ(group->groupItems, 16u)
            << "the logo, the box, five buttons, their captions and icons";
    }
}
