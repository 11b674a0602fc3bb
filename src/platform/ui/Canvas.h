#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"
#include "platform/render/Drawable.h"

namespace wr {

class EventSystem;
class SceneObject;
class Widget;

// A screen-space layer of widgets. Its units are reference pixels: with ScaleWithScreenSize
// the whole reference resolution fits on the screen (the smaller of the two ratios), so a
// layout made for 1280x720 also fits a 4:3 tablet and a wide phone; with ConstantPixelSize one
// unit is `scaleFactor` screen pixels. Widgets join their canvas when enabled; the canvas draws
// and hit-tests them in hierarchy order (later ones on top).
class Canvas : public Component, public Drawable {
public:
    enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{1280.0f, 720.0f};
    float scaleFactor = 1.0f;  // ConstantPixelSize only
    // Canvases with a higher order draw later and are hit first.
    int sortOrder = 0;

    // Screen pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    // The whole screen, in screen pixels (origin bottom left).
    Rect ScreenRect() const;

    void Join(Widget& widget);
    void Leave(Widget& widget);
    // Enabled widgets in hierarchy order.
    const std::vector<Widget*>& Widgets() const;
    // The topmost enabled widget that takes pointers and holds the screen point, or null.
    Widget* Raycast(Vec2 screen) const;

    void AppendRenderItems(RenderList& list, const RenderContext& context) const override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SortWidgets() const;
    // Numbers the widgets of the object and its children, depth first.
    static void Number(const SceneObject& object, std::int64_t& next);

    mutable std::vector<Widget*> widgets_;
    mutable bool dirty_ = false;
    EventSystem* eventSystem_ = nullptr;
};

}  // namespace wr
