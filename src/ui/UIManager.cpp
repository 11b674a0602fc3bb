#include "ui/UIManager.h"

#include <utility>

#include "ads/AdManager.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"

void UIManager::OnCreate() {
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
        return;
    }
    Owner().MarkSurviveSceneChange();
}

void UIManager::SetStageNum(int stageNum) {
    stageUI = "STAGE " + std::to_string(stageNum);
}

void UIManager::SetJellyNum(int jellyNum) {
    jellyUI = std::to_string(jellyNum);
}

void UIManager::SetScore(int score) {
    scoreUI = "SCORE " + std::to_string(score);
}

void UIManager::SetMainMenuScene(bool isOn) {
    mainMenuOn = isOn;
    hudOn = !isOn;
}

void UIManager::SetGameOver(bool gameOverUI, int /*bestScore*/, bool canRetry) {
    if (gameOverUI) {
        GameManager* game = GameManager::Instance();
        jellyRetryEnabled = game != nullptr && game->canJellyRetry();
        jellyRetryPrice = game != nullptr ? game->RequiredJelly() : 0;
        // The ad service is asked once per panel, and only when the ad revive is allowed.
        adRetryShown = lastCanRetry && AdManager::Instance()->IsAdsReady();
        ++gameOverShows;
    }
    gameOverPanelOn = gameOverUI;
    lastCanRetry = canRetry;
}

void UIManager::SetReadyPanel(bool isOn, int stageNum) {
    readyUI = "STAGE " + std::to_string(stageNum);
    readyPanelOn = isOn;
}

void UIManager::DisplayBestScore() {
    ++bestScoreNotices;
}

void UIManager::OpenPopup(const std::string& str, std::function<void()> action) {
    OpenPopup(std::string(), str, std::move(action));
}

void UIManager::OpenPopup(const std::string& spriteName, const std::string& str,
                          std::function<void()> action) {
    popupSprite = spriteName;
    popupText = str;
    popupAction = std::move(action);
    popupOn = true;
}

void UIManager::SetTutorial(TutorialManager::TutorialState state) {
    switch (state) {
        case TutorialManager::TutorialState::NORMAL_CONTROL:
            tutorialMovementOn = true;
            break;
        case TutorialManager::TutorialState::NORMAL_GAME:
            tutorialMovementOn = false;
            break;
        default:
            wr::Log::Error("UIMANAGER: SetTutorial- state not found");
            break;
    }
}

void UIManager::RestartGame_Ads() {
    AdManager::Instance()->ShowAdvertisement();
}

void UIManager::PauseGame_Tutorial() {
    if (gameOverPanelOn) {
        return;
    }
    float& scale = GetEngine().GetTime().timeScale;
    const bool running = scale != 0.0f;
    tutorialPausePanelOn = running;
    scale = running ? 0.0f : 1.0f;
}

void UIManager::ExitTutorial() {
    if (tutorialPausePanelOn) {
        PauseGame_Tutorial();
    }
    GameManager::Instance()->BackToMainMenu();
    TutorialManager::Instance()->ResetTutorial();
}

void UIManager::StartGame() {
    SetMainMenuScene(false);
    GameManager::Instance()->StartGame();
}

void UIManager::StartTutorial() {
    SetMainMenuScene(false);
    GameManager::Instance()->StartTutorial();
}

void UIManager::RestartGame() {
    GameManager::Instance()->ResetGameData();
}

void UIManager::QuitGame() {
    GameManager* game = GameManager::Instance();
    game->ResetGameData();
    game->BackToMainMenu();
}

void UIManager::RetryByJelly() {
    GameManager::Instance()->RestartGame_Jelly();
}

void UIManager::ConfirmPopup() {
    if (!popupOn) {
        return;
    }
    popupOn = false;
    std::function<void()> action = std::move(popupAction);
    popupAction = nullptr;
    if (action) {
        action();
    }
}
