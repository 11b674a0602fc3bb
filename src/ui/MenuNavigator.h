#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace wr {
class Button;
class RectTransform;
class SceneObject;
class Slider;
class Toggle;
}  // namespace wr

// Menus by keys and controller: on the topmost screen that shows, the arrow keys or the d-pad
// move a visible focus between its buttons, switches and sliders (to the nearest one that way),
// Enter, Space or the A button press the focused one, left and right move a focused slider by a
// step, and the B button goes back as Escape does. The focus shows from the first key or button
// press on and hides again at a touch or click. A screen that opens starts at its first control;
// one that comes back from under another gets the focus back where it left it.
class MenuNavigator : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    // Scene-set: the screens in the order they cover one another, the topmost first.
    std::vector<wr::SceneObject*> screens;
    // The focus ring, a child of `area` anchored at its lower left corner.
    wr::RectTransform* ring = nullptr;
    wr::RectTransform* area = nullptr;
    float ringMargin = 10.0f;
    // A slider's step for one key press, as a share of its range.
    float sliderStep = 0.1f;

    // The button or toggle with the focus; null while no screen with one shows.
    const wr::Component* Focused() const { return focused_; }
    bool FocusShown() const { return shown_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    enum class Move { None, Left, Right, Up, Down };
    Move ReadMove() const;
    bool ReadPress() const;
    bool ReadBack() const;
    // What a screen could offer, found again only when the scene's structure changes; which of
    // them are usable now is read every frame from their own cheap flags.
    struct Candidate {
        wr::Button* button = nullptr;
        wr::Toggle* toggle = nullptr;
        wr::Slider* slider = nullptr;
    };
    void FindCandidates(wr::SceneObject& object);
    void Collect();
    bool Holds(const wr::Component* item) const;
    void MoveFocus(Move move);
    static wr::Rect RectOf(const wr::Component& item);
    static bool Press(wr::Component& item);
    // True when `item` is a slider, moved by a step that way.
    bool Slide(wr::Component& item, Move move) const;
    void PlaceRing();
    void FollowScreens();

    std::vector<Candidate> candidates_;
    const wr::SceneObject* candidatesOf_ = nullptr;
    std::uint64_t candidatesVersion_ = 0;
    std::vector<wr::Component*> items_;
    // Per screen: what had the focus when another covered it.
    std::vector<wr::Component*> leftAt_;
    wr::SceneObject* screen_ = nullptr;
    wr::Component* focused_ = nullptr;
    bool shown_ = false;
};
