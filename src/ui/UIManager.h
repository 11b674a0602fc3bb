#pragma once

#include <cstdint>
#include <functional>
#include <stack>
#include <string>
#include <vector>

#include "platform/core/SingletonBase.h"
#include "platform/core/Vec2.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"
#include "tutorial/TutorialManager.h"
#include "ui/LocalizedNumber.h"

namespace wr {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class TextLabel;
class Toggle;
}  // namespace wr

class FloatingTexts;
class PauseButtonImage;
class ResumeCountdown;
class UIPopup;
class UIRecordPanel;

// Every screen of the game: the loading panel, the main menu, the HUD, the stage-ready panel,
// the pause panels, the game-over panel with its revives, settings, records, credits, the
// tutorial's movement guide and the popup. The game flow and the tutorial call the operations
// at the top; the scene binds the buttons to the ones below them; the back key closes the
// panel on top of the stack of panels the player opened, or pauses.
class UIManager : public SingletonBase<UIManager> {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr const char* kObjectName = "UIManager";

    // Scene-set: the screens and widgets.
    wr::SceneObject* mainMenuObject = nullptr;
    wr::SceneObject* jellyUIObject = nullptr;
    wr::SceneObject* gameoverObject = nullptr;
    wr::SceneObject* adsRetryObject = nullptr;
    wr::SceneObject* TouchAxisObject = nullptr;
    wr::SceneObject* TouchButtonObject = nullptr;
    wr::SceneObject* LoadingPanelObject = nullptr;
    wr::SceneObject* PauseIconObject = nullptr;
    wr::SceneObject* PausePanelObject = nullptr;
    wr::SceneObject* TutorialPausePanelObject = nullptr;
    wr::SceneObject* SettingObject = nullptr;
    // The timing calibration's panel, opened from the settings.
    wr::SceneObject* calibrationPanelObject = nullptr;
    wr::SceneObject* tutorialMovementObject = nullptr;
    wr::SceneObject* readyPanelObject = nullptr;
    wr::SceneObject* notEnoughJellyObject = nullptr;
    wr::SceneObject* creditPanelObject = nullptr;
    wr::Button* jellyRetryButton = nullptr;
    UIRecordPanel* uiRecordPanel = nullptr;
    UIPopup* uiPopup = nullptr;
    wr::Slider* lodingSlider = nullptr;
    wr::TextLabel* loadingText = nullptr;         // "Loading..."
    wr::TextLabel* loadingFailureText = nullptr;  // hidden until a table cannot be read
    wr::TextLabel* scoreUI = nullptr;
    wr::TextLabel* stageUI = nullptr;
    wr::TextLabel* jellyUI = nullptr;
    wr::TextLabel* readyUI = nullptr;
    wr::TextLabel* bestScoreText = nullptr;
    wr::TextLabel* requiredJellyText = nullptr;
    PauseButtonImage* pauseButtonImage = nullptr;
    wr::Toggle* soundToggle = nullptr;
    wr::Toggle* vibrationToggle = nullptr;
    wr::Toggle* bgmToggle = nullptr;
    wr::Toggle* kor_LanToggle = nullptr;
    wr::Toggle* eng_LanToggle = nullptr;
    // The music's and the effects' volumes, beside their switches.
    wr::Slider* bgmVolumeSlider = nullptr;
    wr::Slider* soundVolumeSlider = nullptr;
    // Turns the shake, the flashes and large movement off; stored.
    wr::Toggle* reducedMotionToggle = nullptr;
    static constexpr const char* kKeyReducedMotion = "ReducedMotion";
    // The game-over card: the run's score, the best, the new-best banner with its burst, and
    // the places of the revive choices with and without the video. The flash covers the screen
    // for the beat of the death.
    wr::TextLabel* gameOverScoreText = nullptr;
    wr::TextLabel* gameOverBestText = nullptr;
    wr::SceneObject* newBestObject = nullptr;
    wr::Image* newBestBurst = nullptr;
    wr::Image* flashImage = nullptr;
    wr::RectTransform* jellyRetryRect = nullptr;
    wr::RectTransform* notEnoughJellyRect = nullptr;
    float reviveSideX = 230.0f;

    // The beat between the fatal hit and the card: slow motion for this long in real time, a
    // short shake and a flash (both left out with reduced motion).
    static constexpr float kDeathBeatSeconds = 0.6f;
    static constexpr float kDeathSlowFactor = 4.0f;
    bool reducedMotion = false;
    // Gains shown where they happen: a score gain pops under the score, a jelly gain of note
    // mode flies from the judging zone (a world point) to the jelly counter.
    FloatingTexts* floatingTexts = nullptr;
    wr::Vec2 jellyGainFrom;
    // The 3-2-1 that holds play frozen after a revive and after a resume from a pause panel.
    ResumeCountdown* countdown = nullptr;

    // The ad service's seam: whether a rewarded video is ready, and showing one. Without an ad
    // service no video is ever ready.
    std::function<bool()> isAdsReady;
    std::function<void()> showAdvertisement;

    // Calls from the game flow and the tutorial.
    void SetLoadingPanel(bool isOn);
    void SetLoadingProgressbar(float value);
    // Replaces the bar and its caption with why loading cannot finish.
    void SetLoadingFailure(const std::string& text);
    void SetMainMenuScene(bool isOn);
    void SetScore(int32_t score);
    void SetStageNum(int32_t stageNum);
    void SetJellyNum(int32_t jellyNum);
    // The panel names the stage: "STAGE 6 · Shower 1", the name being text kStageNameText +
    // the stage number of the text table in the player's language, else the stage table's name.
    void SetReadyPanel(bool isOn, int32_t stageNum);
    static constexpr int32_t kStageNameText = 11000;
    void SetTouchAxisObject(bool isOn);
    void SetGameOver(bool gameOverUI, bool canRetry);
    void DisplayBestScore();
    void SetTutorial(TutorialManager::TutorialState state);
    // Play frozen for the 3-2-1, then on (a revive calls it; a resume starts it itself).
    void StartCountdown();
    bool CountdownRunning() const;
    void OpenPopup(const std::string& spriteName, const std::string& str,
                   std::function<void()> action);
    void OpenPopup(const std::string& str, std::function<void()> action);

    // Bound to the buttons by the scene.
    void StartGame();
    void StartTutorial();
    void RestartGame();
    void RestartGame_Ads();
    void RestartGame_Jelly();
    void PauseGame();
    void PauseGame_Tutorial();
    void QuitGame();
    void ExitTutorial();
    void SettingGame();
    void OpenCalibration();
    void ClosePanel();
    void OpenRecordPanel();
    void OpenCreditPanel();

    // What the screen shows, for the game's own checks.
    const std::string& ScoreText() const;
    const std::string& StageText() const;
    const std::string& JellyText() const;
    const std::string& ReadyText() const;
    bool LoadingPanelOn() const;
    float LoadingProgress() const;
    // Empty while loading has not failed.
    std::string LoadingFailure() const;
    bool MainMenuOn() const;
    bool GameOverPanelOn() const;
    // Between the fatal hit and the card.
    bool DeathBeatRunning() const { return deathBeatRunning; }
    bool NewBestShown() const;
    const std::string& GameOverScoreText() const;
    const std::string& GameOverBestText() const;
    bool JellyRetryEnabled() const;
    int32_t JellyRetryPrice() const { return jellyRetryPrice; }
    bool AdRetryShown() const;
    bool TouchAxisOn() const;
    bool ReadyPanelOn() const;
    bool PopupOn() const;
    const std::string& PopupText() const;
    // The popup's picture; empty for a popup without one.
    const std::string& PopupSprite() const;
    bool TutorialMovementOn() const;
    bool TutorialPausePanelOn() const;
    // How often the new-best notice and the game-over panel were started or opened.
    int BestScoreNotices() const { return bestScoreNotices; }
    int GameOverShows() const { return gameOverShows; }
    std::size_t OpenPanels() const { return stackPanel.size(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    wr::Routine BestScoreRoutine();
    wr::Routine DeathBeatRoutine();
    wr::Routine NewBestBurstRoutine();
    void EndDeathBeat();
    void RestoreAfterDeathBeat();
    void FillGameOverCard(bool offerAd);
    // The price text from the localized format, into memory the label keeps.
    void FormatRequiredJelly(int32_t price);
    void TogglePause(wr::SceneObject* panel);
    // Closes a pause panel to leave play (restart, quit): straight on, without the count.
    void ClosePauseWithoutCountdown(wr::SceneObject* panel);

    std::stack<wr::SceneObject*, std::vector<wr::SceneObject*>> stackPanel;
    bool canAdsRetry = true;

    std::string requiredJellyFormat;
    bool requiredJellyFormatStale = true;
    std::string formatted;
    int32_t jellyRetryPrice = 0;
    int bestScoreNotices = 0;
    int gameOverShows = 0;
    wr::RoutineHandle bestScoreRoutine;
    wr::RoutineHandle deathBeatRoutine;
    wr::RoutineHandle burstRoutine;
    bool deathBeatRunning = false;
    wr::SceneObject* shakenCamera = nullptr;
    wr::Vec2 cameraHome;
    // The last numbers shown, to show again in a new language.
    int32_t shownScore = 0;
    int32_t shownStage = 1;
    int32_t shownReadyStage = 0;
    int32_t shownJelly = 0;
    bool jellyShown = false;
    std::string gainText;
    LocalizedNumber scoreFormat{10061, "SCORE {0}"};
    LocalizedNumber stageFormat{10062, "STAGE {0}"};
    // The ready panel's caption, kept so that showing it allocates nothing.
    std::string readyText;
    void ShowReadyText();
    LocalizedNumber bestFormat{10060, "BEST {0}"};
};
