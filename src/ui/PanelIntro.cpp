/*
 * Replays the entrance on every enable: the clock returns to zero and the start pose is applied at
 * once, before any update runs.
 */
#include "ui/PanelIntro.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/DrawGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

void PanelIntro::OnEnable() {
    t_ = 0.0f;
    Apply();
}

void PanelIntro::OnUpdate() {
    if (t_ >= seconds) {
        return;
    }
    t_ += GetTime().unscaledDeltaTime;
    Apply();
}

void PanelIntro::Apply() {
    // A duration of zero or less gives 1, the finished pose. Clamping makes the last step land
    // exactly there.
    const float x = std::clamp(seconds > 0.0f ? t_ / seconds : 1.0f, 0.0f, 1.0f);
    const float left = 1.0f - x;
    // Halfway, k is 0.875, so a rise of 20 leaves the box 2.5 below restY.
    const float k = 1.0f - left * left * left;  // ease out
    if (dimmer != nullptr) {
        dimmer->color.a = dimmerAlpha * k;
    }
    if (group != nullptr) {
        group->alpha = k;
    }
    if (box != nullptr) {
        const UIManager* ui = UIManager::Instance();
        const bool still = ui != nullptr && ui->reducedMotion;
        box->anchoredPosition.y = still ? restY : restY - rise * (1.0f - k);
    }
}
