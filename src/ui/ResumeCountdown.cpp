#include "ui/ResumeCountdown.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/text/TextLabel.h"
#include "ui/UIManager.h"

namespace {
// The digits as texts: a label keeps its own copy, so showing one allocates nothing.
constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
}  // namespace

void ResumeCountdown::Begin() {
    GetEngine().GetTime().timeScale = 0.0f;
    running_ = true;
    // The frame that began the count is not counted: the press came somewhere inside it.
    begunThisFrame_ = true;
    elapsed_ = 0.0f;
    shown_ = 0;
    Show(kFrom);
}

void ResumeCountdown::Cancel() {
    running_ = false;
    shown_ = 0;
    if (number != nullptr) {
        number->Owner().SetActive(false);
    }
}

void ResumeCountdown::OnUpdate() {
    if (!running_) {
        return;
    }
    if (begunThisFrame_) {
        begunThisFrame_ = false;
        return;
    }
    elapsed_ += GetTime().unscaledDeltaTime;
    const int step = static_cast<int>(elapsed_ / kStepSeconds);
    if (step >= kFrom) {
        Cancel();
        GetEngine().GetTime().timeScale = 1.0f;
        return;
    }
    Show(kFrom - step);
    Animate(elapsed_ - static_cast<float>(step) * kStepSeconds);
}

void ResumeCountdown::Show(int value) {
    if (value == shown_) {
        return;
    }
    shown_ = value;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayOneShot(SoundManager::kTickClip, 1.0f);
    }
    if (number == nullptr) {
        return;
    }
    number->SetText(kDigits[std::clamp(value, 0, 9)]);
    number->Owner().SetActive(true);
    Animate(0.0f);
}

// Large to rest size, easing out; still at rest with reduced motion.
void ResumeCountdown::Animate(float intoStep) {
    if (number == nullptr) {
        return;
    }
    const UIManager* ui = UIManager::Instance();
    const bool still = ui != nullptr && ui->reducedMotion;
    const float x = std::clamp(intoStep / kPopSeconds, 0.0f, 1.0f);
    const float left = 1.0f - x;
    const float grow = still ? 0.0f : (kPopScale - 1.0f) * left * left * left;
    number->fontSize = fontSize * (1.0f + grow);
    number->color.a = still ? 1.0f : std::min(1.0f, 0.35f + 0.65f * x / 0.5f);
}
