#pragma once

#include <functional>
#include <string>

#include "platform/core/SingletonBase.h"
#include "tutorial/TutorialManager.h"

// The screen flow's state: which panels show and what the HUD labels read. Drawing belongs to
// the backend; the buttons of the scene call the public operations at the bottom.
class UIManager : public SingletonBase<UIManager> {
public:
    static constexpr const char* kObjectName = "UIManager";

    // Calls from the game flow.
    void SetStageNum(int stageNum);
    void SetJellyNum(int jellyNum);
    void SetScore(int score);
    void SetLoadingPanel(bool isOn) { loadingPanelOn = isOn; }
    void SetLoadingProgressbar(float value) { loadingProgress = value; }
    void SetMainMenuScene(bool isOn);
    void SetGameOver(bool gameOverUI, int bestScore, bool canRetry);
    void SetTouchAxisObject(bool isOn) { touchAxisOn = isOn; }
    void SetReadyPanel(bool isOn, int stageNum);
    void DisplayBestScore();
    void OpenPopup(const std::string& str, std::function<void()> action);
    // The same with a picture of the popup's picture list ("Tutorial_Clear", "Tutorial_Note").
    void OpenPopup(const std::string& spriteName, const std::string& str,
                   std::function<void()> action);
    // The tutorial's movement guide: shown for NORMAL_CONTROL, hidden for NORMAL_GAME.
    void SetTutorial(TutorialManager::TutorialState state);

    // Button operations bound by the scene.
    void StartGame();
    void StartTutorial();
    void RestartGame();
    void QuitGame();
    void RetryByJelly();
    // The ad-revive button: the revive follows when the video is reported finished.
    void RestartGame_Ads();
    // The tutorial's pause button: pauses or resumes the tutorial.
    void PauseGame_Tutorial();
    // The tutorial pause panel's exit button: back to the menu, the tutorial abandoned.
    void ExitTutorial();
    // The popup's confirm button: closes it, then runs its action.
    void ConfirmPopup();

    // What the screen shows.
    const std::string& ScoreText() const { return scoreUI; }
    const std::string& StageText() const { return stageUI; }
    const std::string& JellyText() const { return jellyUI; }
    const std::string& ReadyText() const { return readyUI; }
    bool LoadingPanelOn() const { return loadingPanelOn; }
    float LoadingProgress() const { return loadingProgress; }
    bool MainMenuOn() const { return mainMenuOn; }
    bool HudOn() const { return hudOn; }
    bool GameOverPanelOn() const { return gameOverPanelOn; }
    bool JellyRetryEnabled() const { return jellyRetryEnabled; }
    int JellyRetryPrice() const { return jellyRetryPrice; }
    bool AdRetryShown() const { return adRetryShown; }
    bool TouchAxisOn() const { return touchAxisOn; }
    bool ReadyPanelOn() const { return readyPanelOn; }
    int BestScoreNotices() const { return bestScoreNotices; }
    // How often the game-over panel was opened.
    int GameOverShows() const { return gameOverShows; }
    bool PopupOn() const { return popupOn; }
    const std::string& PopupText() const { return popupText; }
    // Empty for a popup without a picture.
    const std::string& PopupSprite() const { return popupSprite; }
    bool TutorialMovementOn() const { return tutorialMovementOn; }
    bool TutorialPausePanelOn() const { return tutorialPausePanelOn; }

protected:
    void OnCreate() override;

private:
    std::string scoreUI = "SCORE 0";
    std::string stageUI = "STAGE 1";
    std::string jellyUI = "0";
    std::string readyUI;
    bool loadingPanelOn = false;
    float loadingProgress = 0.0f;
    bool mainMenuOn = false;
    bool hudOn = false;
    bool gameOverPanelOn = false;
    bool jellyRetryEnabled = false;
    int jellyRetryPrice = 0;
    bool adRetryShown = false;
    bool lastCanRetry = true;  // the ad revive is offered only after a call that allowed it
    bool touchAxisOn = true;
    bool readyPanelOn = false;
    int bestScoreNotices = 0;
    int gameOverShows = 0;
    bool popupOn = false;
    std::string popupText;
    std::string popupSprite;
    bool tutorialMovementOn = false;
    bool tutorialPausePanelOn = false;
    std::function<void()> popupAction;
};
