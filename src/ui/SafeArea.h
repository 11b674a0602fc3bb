#pragma once

#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace wr {
class RectTransform;
}  // namespace wr

// Keeps its own layout rectangle on the screen's safe area (clear of notches, rounded corners
// and system bars), and follows the safe area when it changes.
class SafeArea : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Refresh();
    wr::Rect GetSafeArea() const;
    void ApplySafeArea(wr::Rect r);

    wr::RectTransform* Panel = nullptr;
    wr::Rect LastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
};
