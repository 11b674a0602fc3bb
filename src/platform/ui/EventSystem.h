#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/PointerHandler.h"
#include "platform/ui/PointerEventData.h"

namespace wr {

class Canvas;
class PointerTarget;
class Widget;

// Hands the frame's pointer events to the UI. A press goes to the topmost widget that takes
// pointers (canvases by sort order, widgets by hierarchy order), and from there to the nearest
// enabled pointer target on that widget's object or above it. The pointer then belongs to that
// target until it goes up: drags and the up go there wherever the pointer is, and the up is a
// click when it is still over the same target. Touches and the mouse are the same pointers.
// A pointer taken by a target that claims it is kept from the play field (InputState).
class EventSystem : public Component, public PointerHandler {
public:
    void HandlePointer(const PointerEvent& event) override;
    // Every held pointer goes up at its target without a click and leaves the UI's claim.
    void CancelPointers() override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // The topmost widget that takes pointers at the screen point, or null.
    Widget* Raycast(Vec2 screen) const;
    // A widget that stops drawing drops the pointers pressed on it: its target does not hear
    // them again, even if it comes back while the finger is still down.
    void Forget(const Widget& widget);
    // The target that holds the pointer, or null.
    PointerTarget* CapturedBy(int pointerId) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Capture {
        bool used = false;
        int pointerId = 0;
        Component* component = nullptr;
        PointerTarget* target = nullptr;
        const Widget* hit = nullptr;
        std::weak_ptr<Component*> life;
        PointerEventData data;
    };
    static constexpr std::size_t kMaxPointers = 16;

    // The target a press on the widget reaches, and its component.
    static PointerTarget* TargetOf(const Widget* widget, Component** component);
    Capture* Find(int pointerId);
    const Capture* Find(int pointerId) const;
    static bool Alive(const Capture& capture);

    void Down(const PointerEvent& event);
    void Drag(const PointerEvent& event);
    void Up(const PointerEvent& event);

    std::vector<Canvas*> canvases_;
    std::array<Capture, kMaxPointers> captures_{};
};

}  // namespace wr
