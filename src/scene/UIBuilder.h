#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/render/Color.h"

namespace wr {
class Button;
class Engine;
class Image;
class SceneObject;
class Slider;
class TextLabel;
class Toggle;
}  // namespace wr

class UIManager;

// Builds the interface of the main scene: a touch layer in screen pixels (the floating stick
// and the note-mode tap areas) under a UI layer laid out for 1280x720 inside the safe area
// (HUD, menu, panels, popup, loading), and the UIManager that drives them. Every fixed caption
// is a localized label. Runs inside the scene builder's build.
class UIBuilder {
public:
    // Art names the interface uses; the drawings live under assets/sprites/<name>.svg.
    static const std::vector<const char*>& SpriteNames();

    explicit UIBuilder(wr::Engine& engine) : engine_(engine) {}
    // Makes every object; the screens are still showing so their creation steps run.
    UIManager& Build();
    // Takes down what the game does not show at start-up (after the build has closed).
    void HideAtStart();

private:
    struct Box {
        wr::Vec2 anchorMin;
        wr::Vec2 anchorMax;
        wr::Vec2 pivot;
        wr::Vec2 position;
        wr::Vec2 size;
    };
    // A fixed-size rectangle whose anchor and pivot are the same point of parent and self.
    static Box At(wr::Vec2 anchor, wr::Vec2 position, wr::Vec2 size);
    static Box Full();

    wr::SceneObject& Node(wr::SceneObject* parent, const char* name, const Box& box);
    wr::Image& Picture(wr::SceneObject* parent, const char* name, const Box& box,
                       const char* sprite, wr::Color color, bool raycast);
    wr::TextLabel& Label(wr::SceneObject* parent, const char* name, const Box& box, float fontSize,
                         int32_t localizationIndex, wr::Color color = {1.0f, 1.0f, 1.0f, 1.0f});
    wr::Button& MakeButton(wr::SceneObject* parent, const char* name, const Box& box,
                           int32_t captionIndex, std::function<void()> onClick,
                           const char* icon = nullptr, float fontSize = 34.0f);
    // A switch with a caption: a tick box, or with two icons the switch's own on/off pictures.
    wr::Toggle& MakeToggle(wr::SceneObject* parent, const char* name, const Box& box,
                           int32_t captionIndex, const char* onIcon = nullptr,
                           const char* offIcon = nullptr);
    wr::Slider& MakeSlider(wr::SceneObject* parent, const char* name, const Box& box);
    // A dimmed full-area panel with a box in the middle and a title; returns the box.
    wr::SceneObject& Panel(wr::SceneObject* parent, const char* name, wr::Vec2 size,
                           int32_t titleIndex, wr::SceneObject** panelObject);

    void BuildTouchLayer(wr::SceneObject& canvas);
    void BuildNotePads(wr::SceneObject& area);
    void BuildHud(wr::SceneObject& area);
    void BuildReadyPanel(wr::SceneObject& area);
    void BuildMainMenu(wr::SceneObject& area);
    void BuildGameOver(wr::SceneObject& area);
    void BuildPausePanels(wr::SceneObject& area);
    void BuildSettings(wr::SceneObject& area);
    void BuildCalibration(wr::SceneObject& area);
    void BuildRecords(wr::SceneObject& area);
    void BuildCredits(wr::SceneObject& area);
    void BuildPopup(wr::SceneObject& area);
    void BuildFocus(wr::SceneObject& area);
    void BuildLoading(wr::SceneObject& area);

    wr::Engine& engine_;
    UIManager* ui_ = nullptr;
    std::vector<wr::SceneObject*> startHidden_;
};
