/*
 * Sways a hand image sideways as a hint while the tutorial is at its normal-control step, touch is
 * the input and no finger is down. A touch hides it on the next update, and lifting the finger
 * brings it back from the middle of its swing.
 */
#include "ui/TutorialDragHand.h"

#include <cmath>
#include <numbers>

#include "game/GameManager.h"
#include "input/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/TutorialManager.h"

void TutorialDragHand::OnEnable() {
    phase = 0.0f;
    Show(Wanted());
}

bool TutorialDragHand::Wanted() const {
    const GameManager* game = GameManager::Instance();
    const TutorialManager* tutorial = TutorialManager::Instance();
    const InputManager* input = InputManager::Instance();
    return game != nullptr && tutorial != nullptr && input != nullptr &&
           game->inGameMode == GameManager::InGameMode::TUTORIAL &&
           tutorial->State() == TutorialManager::TutorialState::NORMAL_CONTROL &&
           input->inputType == InputManager::InputType::MobileTouch &&
           GetEngine().Input().TouchCount() == 0;
}

void TutorialDragHand::OnUpdate() {
    const bool wanted = Wanted();
    if (wanted != shown) {
        Show(wanted);
    }
    if (!shown || hand == nullptr || hand->Layout() == nullptr) {
        return;
    }
    wr::RectTransform& at = *hand->Layout();
    // The resting x is read once, before the first write below; read later, it would include the
    // sway and the hand would drift.
    if (!baseKnown) {
        baseX = at.anchoredPosition.x;
        baseKnown = true;
    }
    // Unscaled time keeps the hand moving at time scale 0, and the wrap holds phase below 1. At
    // 0.25 the hand is a full sway from baseX.
    phase = std::fmod(phase + GetTime().unscaledDeltaTime / kPeriodSeconds, 1.0f);
    at.anchoredPosition.x = baseX + sway * std::sin(phase * 2.0f * std::numbers::pi_v<float>);
}

void TutorialDragHand::Show(bool visible) {
    if (hand != nullptr) {
        // Hidden by alpha alone, so the hand's object stays as active as it was.
        hand->color.a = visible ? kAlpha : 0.0f;
    }
    shown = visible;
    phase = 0.0f;
}
