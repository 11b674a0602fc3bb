/*
 * Builds a small menu in a headless engine, alters it and checks by object name where the
 * navigator's focus lands. The fixture lays out the controls, hands their root to the navigator
 * and runs one frame, so a focus is already set when the test begins. The test then applies a
 * table of changes to that one fixture, so each row starts from the state the rows before it left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "ui/MenuNavigator.h"

namespace {

// One screen with a row of two buttons, a switch and a slider, and the navigator following it.
struct Screen {
    wr::HeadlessEngine h;
    wr::SceneObject* canvas = nullptr;
    wr::SceneObject* screen = nullptr;
    wr::SceneObject* row = nullptr;
    wr::Button* a = nullptr;
    wr::Button* b = nullptr;
    wr::Toggle* toggle = nullptr;
    wr::Slider* slider = nullptr;
    MenuNavigator* nav = nullptr;

    Screen() {
        h.scene().BeginBuild();
        h.scene().CreateObject("EventSystem").AddComponent<wr::EventSystem>();
        canvas = &h.scene().CreateObject("Canvas");
        canvas->AddComponent<wr::Canvas>();
        screen = &Object("Screen", canvas, 0.0f);
        row = &Object("Row", screen, 0.0f);
        a = &MakeButton("A", row, -100.0f);
        b = &MakeButton("B", row, 100.0f);
        toggle = &Object("T", screen, -200.0f).AddComponent<wr::Toggle>();
        slider = &Object("S", screen, -300.0f).AddComponent<wr::Slider>();
        nav = &h.scene().CreateObject("Navigator").AddComponent<MenuNavigator>();
        // Only this subtree is given to the navigator, so a button reparented to the canvas stops
        // being a candidate although it is still active and enabled.
        nav->screens = {screen};
        h.scene().EndBuild();
        h.Step();
    }
    wr::SceneObject& Object(const char* name, wr::SceneObject* parent, float y) {
        wr::SceneObject& o = h.scene().CreateObject(name, parent);
        auto& r = o.AddComponent<wr::RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {0.0f, y};
        r.sizeDelta = {160.0f, 60.0f};
        o.AddComponent<wr::Image>().sprite = "ui_button";
        return o;
    }
    wr::Button& MakeButton(const char* name, wr::SceneObject* parent, float x) {
        wr::SceneObject& o = Object(name, parent, 0.0f);
        // Replaces the position Object has just set: A and B end up side by side at x -100 and
        // 100, level with each other and above T and S.
        o.GetComponent<wr::RectTransform>()->anchoredPosition = {x, 100.0f};
        return o.AddComponent<wr::Button>();
    }
    std::string Focus() const {
        return nav->Focused() != nullptr ? nav->Focused()->Owner().Name() : "";
    }
};

// The focus stays where it is while its control can still be used, and goes to the first usable
// one in reading order when it cannot: each step changes one thing the navigator saw on an
// earlier frame, so a list of controls kept from before the change shows as the wrong focus.
TEST(MenuNavigator, FocusFollowsControlsThatChangeAfterTheFirstLook) {
    Screen screen;
    ASSERT_EQ(screen.Focus(), "A");
    struct Step {
        const char* what;
        std::function<void(Screen&)> change;
        const char* focus;
    };
    // Order matters: the slider turned off midway is never turned on again, which is why the last
    // row goes from T to A and not to S.
    const std::vector<Step> steps = {
        {"the focused button disabled", [](Screen& s) { s.a->SetInteractable(false); }, "B"},
        {"a disabled button enabled again, then the focus hidden",
         [](Screen& s) {
             // Enabling A alone would leave the focus on B, so B is hidden as well to force a new
             // choice.
             s.a->SetInteractable(true);
             s.b->Owner().SetActive(false);
         },
         "A"},
        {"a hidden button shown, then the focus's component turned off",
         [](Screen& s) {
             s.b->Owner().SetActive(true);
             s.a->SetEnabled(false);
         },
         "B"},
        {"the group holding both buttons hidden", [](Screen& s) { s.row->SetActive(false); }, "T"},
        {"the switch made not interactable", [](Screen& s) { s.toggle->interactable = false; },
         "S"},
        {"the slider turned off: nothing left", [](Screen& s) { s.slider->SetEnabled(false); }, ""},
        {"a button added to the screen", [](Screen& s) { s.MakeButton("N", s.screen, 0.0f); }, "N"},
        {"the group shown again and the added button removed",
         [](Screen& s) {
             s.a->SetEnabled(true);
             s.row->SetActive(true);
             // N was the last child added to the screen, so it is the back one; a row inserted
             // before this that adds another child would break that.
             s.h.scene().Destroy(*s.screen->Children().back());
         },
         "A"},
        {"the focused button moved off the screen",
         [](Screen& s) { s.a->Owner().SetParent(s.canvas); }, "B"},
        {"the button moved back onto the screen after the rest, the focus disabled",
         [](Screen& s) {
             // A now comes after the row, T and S among the screen's children, so with B disabled
             // the focus goes to T even though A is usable and placed higher: reading order
             // follows the hierarchy.
             s.a->Owner().SetParent(s.screen);
             s.b->SetInteractable(false);
             s.toggle->interactable = true;
         },
         "T"},
        {"the switch turned off, the button moved back in last",
         [](Screen& s) { s.toggle->SetEnabled(false); }, "A"},
    };
    for (const Step& step : steps) {
        step.change(screen);
        // The focus is checked after two frames, so a row does not demand it on the first.
        screen.h.Step();
        screen.h.Step();
        EXPECT_EQ(screen.Focus(), step.focus) << step.what;
    }
}

}  // namespace
