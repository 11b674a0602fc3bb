/*
 * Polls the screen's safe area each frame and rewrites the panel's anchors only when the rectangle
 * differs from the last one seen, which starts as all zeros.
 */
#include "ui/SafeArea.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

void SafeArea::OnCreate() {
    wr::Log::Info("Safe Area Start");
    Panel = Owner().GetComponent<wr::RectTransform>();
    Refresh();
}

void SafeArea::OnUpdate() {
    Refresh();
}

void SafeArea::Refresh() {
    const wr::Rect r = GetSafeArea();
    if (r != LastSafeArea) {
        ApplySafeArea(r);
    }
}

wr::Rect SafeArea::GetSafeArea() const {
    return GetEngine().GetScreen().safeArea;
}

void SafeArea::ApplySafeArea(wr::Rect r) {
    const wr::Screen& screen = GetEngine().GetScreen();
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    LastSafeArea = r;
    if (Panel == nullptr || width <= 0.0f || height <= 0.0f) {
        return;
    }
    // Pixels become fractions of the screen: on a height of 2000, an area from y 100 with height
    // 1800 gives anchors 0.05 and 0.95.
    Panel->anchorMin = {r.x / width, r.y / height};
    Panel->anchorMax = {(r.x + r.width) / width, (r.y + r.height) / height};
    Panel->anchoredPosition = {0.0f, 0.0f};
}
