/*
 * Turns calls from the game flow, the buttons and the back key into what the screen shows. The
 * setters write numbers into labels and switch scene objects on or off, keeping the last numbers
 * so that a language change can redraw them. Panels the player opens go onto stackPanel, and
 * ClosePanel takes them off from the top. Pausing runs through TogglePause, which reads the
 * engine's time scale as the paused state and hands a resume in play to the countdown. A game over
 * fills its card at once, but a routine shows it only after a short beat, and pausing is refused
 * until that beat has ended.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/SoundManager.h"
#include "data/LocalizationDataManager.h"
#include "data/StageDataManager.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "play/TimeScaleManger.h"
#include "ui/FloatingTexts.h"
#include "ui/PauseButtonImage.h"
#include "ui/ResumeCountdown.h"
#include "ui/UIPopup.h"
#include "ui/UIRecordPanel.h"

namespace {
constexpr int32_t kRequiredJellyText = 10018;
const std::string kEmpty;

// Widgets are set by the scene and may be absent, so null is skipped here and callers need no
// check of their own.
void Show(wr::SceneObject* object, bool isOn) {
    if (object != nullptr) {
        object->SetActive(isOn);
    }
}

// Switches the component's whole owner object, so anything else on that object goes on or off with
// it.
void Show(const wr::Component* component, bool isOn) {
    if (component != nullptr) {
        component->Owner().SetActive(isOn);
    }
}

bool Showing(const wr::SceneObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

// Hands back a reference, so the answer for a missing label has to be a string that outlives the
// call; a temporary would dangle.
const std::string& TextOf(const wr::TextLabel* label) {
    return label != nullptr ? label->Text() : kEmpty;
}

// The shake and the flash of the death beat, in real seconds.
constexpr float kShakeSeconds = 0.35f;
constexpr float kFlashSeconds = 0.3f;
constexpr float kFlashAlpha = 0.7f;
constexpr wr::Vec2 kShakeAmplitude{0.2f, 0.14f};
constexpr float kBurstSeconds = 0.8f;
constexpr wr::Vec2 kBurstSize{300.0f, 150.0f};

void SetAlpha(wr::Widget* widget, float alpha) {
    if (widget != nullptr) {
        widget->color.a = alpha;
    }
}

void SetNumberText(wr::TextLabel* label, const char* prefix, int32_t value) {
    if (label == nullptr) {
        return;
    }
    // Short enough for the string's own buffer: no heap in steady play.
    std::string text = prefix;
    text += std::to_string(value);
    label->SetText(text);
}
}  // namespace

void UIManager::OnCreate() {
    // A duplicate leaves before it registers the language listener or is marked to survive, so
    // neither is done for an object about to be destroyed.
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
        return;
    }
    Owner().MarkSurviveSceneChange();
    // With nothing stored the answer is 0, so shake and flash are on until the player turns them
    // off in the settings.
    reducedMotion = GetEngine().Prefs().GetInt(kKeyReducedMotion, 0) == 1;
    requiredJellyFormat.reserve(64);
    gainText.reserve(16);
    formatted.reserve(64);
    readyText.reserve(128);
    // The price format is read again only after the language changed, so a game over in
    // steady play reads no table and allocates nothing.
    LocalizationDataManager::Instance()->AddListener(*this, [this](bool /*reset*/) {
        // The price and the best score are only marked here and get their new language at the next
        // game over. Score, stage and the ready caption are redrawn at once from the kept numbers.
        requiredJellyFormatStale = true;
        scoreFormat.MarkStale();
        stageFormat.MarkStale();
        bestFormat.MarkStale();
        scoreFormat.Show(scoreUI, shownScore);
        stageFormat.Show(stageUI, shownStage);
        ShowReadyText();
    });
}

// Also while the time scale is 0: the back key resumes a paused game.
// A controller's Start and Back are back keys too (the window's backend also reports them as
// Escape; one frame's press closes one panel).
void UIManager::OnUpdate() {
    const wr::InputState& in = GetEngine().Input();
    if (in.GetKeyDown(wr::KeyCode::Escape) || in.GetButtonDown(wr::ControllerButton::Menu) ||
        in.GetButtonDown(wr::ControllerButton::View)) {
        ClosePanel();
    }
}

// ---- calls from the game flow ----

void UIManager::SetLoadingPanel(bool isOn) {
    Show(LoadingPanelObject, isOn);
}

void UIManager::SetLoadingProgressbar(float value) {
    if (lodingSlider != nullptr) {
        lodingSlider->SetValue(value);
    }
}

void UIManager::SetLoadingFailure(const std::string& text) {
    // Leaves before anything is hidden, so without a failure label the bar and its caption stay up
    // instead of an empty panel.
    if (loadingFailureText == nullptr) {
        return;
    }
    Show(lodingSlider, false);
    Show(loadingText, false);
    loadingFailureText->SetText(text);
    Show(loadingFailureText, true);
}

void UIManager::SetMainMenuScene(bool isOn) {
    Show(mainMenuObject, isOn);
    Show(scoreUI, !isOn);
    Show(stageUI, !isOn);
    Show(jellyUIObject, !isOn);
    Show(TouchAxisObject, !isOn);
    Show(PauseIconObject, !isOn);
    // Hidden in both directions, so a new-best notice from the last run shows neither over the
    // menu nor in the next run.
    Show(bestScoreText, false);
}

void UIManager::SetScore(int32_t score) {
    // Must run before shownScore is overwritten, as the gain is the difference from it. Going from
    // 120 to 150 pops "+30"; a reset from 150 to 0, or the same score again, pops nothing.
    if (floatingTexts != nullptr && score > shownScore && scoreUI != nullptr &&
        scoreUI->Owner().ActiveInHierarchy()) {
        const wr::Rect at = scoreUI->ScreenRect();
        gainText = "+";
        gainText += std::to_string(score - shownScore);
        // The pop is centred on the score and placed 0.6 of its height away from the rectangle's
        // y: with y 100 and height 50 it starts at 70.
        floatingTexts->Pop({at.Center().x, at.y - at.height * 0.6f}, gainText);
    }
    shownScore = score;
    scoreFormat.Show(scoreUI, score);
}

void UIManager::SetStageNum(int32_t stageNum) {
    shownStage = stageNum;
    stageFormat.Show(stageUI, stageNum);
}

void UIManager::SetJellyNum(int32_t jellyNum) {
    // The first number ever set is no gain: jellyShown is still false then, so the amount the
    // player already owns does not fly in as a "+".
    const bool gained = jellyShown && jellyNum > shownJelly;
    if (gained && floatingTexts != nullptr && jellyUIObject != nullptr &&
        jellyUIObject->ActiveInHierarchy() &&
        GameManager::Instance()->inGameMode == GameManager::InGameMode::NOTE_GAME) {
        if (const wr::Camera* camera = GetEngine().MainCamera()) {
            const auto* counter = jellyUIObject->GetComponent<wr::Image>();
            // The flight ends at the middle of the counter's image; a counter object without an
            // Image sends it to the point 0, 0.
            const wr::Vec2 to = counter != nullptr ? counter->ScreenRect().Center() : wr::Vec2{};
            gainText = "+";
            gainText += std::to_string(jellyNum - shownJelly);
            floatingTexts->Fly(camera->WorldToScreenPoint(jellyGainFrom), to, gainText);
        }
    }
    shownJelly = jellyNum;
    jellyShown = true;
    SetNumberText(jellyUI, "", jellyNum);
}

void UIManager::SetReadyPanel(bool isOn, int32_t stageNum) {
    // The interlude's "+1"s would fly on behind the panel.
    if (isOn && floatingTexts != nullptr) {
        floatingTexts->Clear();
    }
    // Stored before the text is built, because ShowReadyText reads the stage from this field; the
    // language listener relies on it too.
    shownReadyStage = stageNum;
    ShowReadyText();
    Show(readyPanelObject, isOn);
}

// Builds the stage caption and adds a name if one is found. The localized text comes first, so
// stage 6 looks up text 11006; if that is missing, empty or not loaded yet, the stage table's name
// is used. With neither, the caption is the stage number alone.
void UIManager::ShowReadyText() {
    if (readyUI == nullptr) {
        return;
    }
    readyText = stageFormat.Format(shownReadyStage);
    // Points at a string owned by one of the two tables, so it is used within this call and not
    // kept.
    const std::string* name = nullptr;
    const LocalizationDataManager* texts = LocalizationDataManager::Instance();
    if (texts != nullptr && texts->LoadComplete) {
        name = texts->FindText(kStageNameText + shownReadyStage);
    }
    const StageDataManager* stages = StageDataManager::Instance();
    // The stage table is asked only for 1 up to its final stage, which keeps out the 0 that
    // shownReadyStage holds before the first panel.
    if ((name == nullptr || name->empty()) && stages != nullptr && shownReadyStage >= 1 &&
        shownReadyStage <= stages->FinalStageIndex()) {
        if (const StageData* stage = stages->GetStageData(shownReadyStage)) {
            name = &stage->stageName;
        }
    }
    if (name != nullptr && !name->empty()) {
        readyText += " \u00b7 ";
        readyText += *name;
    }
    readyUI->SetText(readyText);
}

void UIManager::SetTouchAxisObject(bool isOn) {
    Show(TouchAxisObject, isOn);
}

void UIManager::SetGameOver(bool gameOverUI, bool canRetry) {
    // The ad service is asked once per panel, and only when the video revive is allowed.
    const bool offerAd = gameOverUI && canAdsRetry && isAdsReady && isAdsReady();
    // The offer above was decided with canAdsRetry as the previous call left it; this call's
    // canRetry is stored further down and counts for the next panel. A call with canRetry false
    // can therefore still show the video now, but the following one cannot.
    GameManager* game = GameManager::Instance();
    const bool canJelly = game->canJellyRetry();
    Show(adsRetryObject, offerAd);
    // A revive or a reset during the beat ends it; a game over shows the card after it.
    EndDeathBeat();
    if (gameOverUI) {
        // Filled before the beat starts, so the score, the banner and the button places are
        // settled when the routine turns the card on.
        FillGameOverCard(offerAd);
        deathBeatRoutine = StartRoutine(DeathBeatRoutine());
    } else {
        Show(gameoverObject, false);
    }
    Show(jellyRetryButton, gameOverUI);
    if (jellyRetryButton != nullptr) {
        // The button stays visible when the player cannot pay, but is disabled, and the not-enough
        // notice is shown with it.
        jellyRetryButton->SetEnabled(canJelly);
    }
    Show(notEnoughJellyObject, !canJelly);
    jellyRetryPrice = game->RequiredJelly();
    FormatRequiredJelly(jellyRetryPrice);
    Show(TouchAxisObject, !gameOverUI);
    Show(TouchButtonObject, !gameOverUI);
    canAdsRetry = canRetry;
    if (gameOverUI) {
        // Counted when the game over begins, so the number goes up before the card itself can be
        // seen.
        ++gameOverShows;
    }
}

void UIManager::FillGameOverCard(bool offerAd) {
    GameManager* game = GameManager::Instance();
    const int32_t score = game->Score();
    // The best on the card includes this run even while GameManager still holds the old record.
    // With score 500 and an old best of 400 it shows 500.
    const int32_t best = std::max(score, game->BestScore());
    scoreFormat.Show(gameOverScoreText, score);
    bestFormat.Show(gameOverBestText, best);
    // Needs a score strictly above BestScore, so the stored best must still be the old one when
    // this runs. Equalling the record shows no banner, nor does a score of 0.
    Show(newBestObject, score > 0 && score > game->BestScore());
    // One revive sits in the middle; two share the row.
    const float x = offerAd ? -reviveSideX : 0.0f;
    if (jellyRetryRect != nullptr) {
        jellyRetryRect->anchoredPosition.x = x;
    }
    if (notEnoughJellyRect != nullptr) {
        notEnoughJellyRect->anchoredPosition.x = x;
    }
}

// Slow motion through the time-scale manager for the beat's length of real time, with a
// shake of the camera and a white flash that both fade out early; then the card.
wr::Routine UIManager::DeathBeatRoutine() {
    // While this is set TogglePause does nothing, so a pause cannot interfere with the time scale
    // during the slow motion.
    deathBeatRunning = true;
    TimeScaleManger* slow = TimeScaleManger::Instance();
    if (slow != nullptr) {
        slow->TimeSlow(kDeathSlowFactor, kDeathBeatSeconds, 0.0f);
    }
    wr::Camera* camera = GetEngine().MainCamera();
    // Doubles as the switch for the shake: null under reduced motion or without a camera, and then
    // neither the loop nor the restore moves anything.
    shakenCamera = reducedMotion || camera == nullptr ? nullptr : &camera->Owner();
    if (shakenCamera != nullptr) {
        // Each shake step is an offset from this saved place, not from the last position, so the
        // offsets do not add up and the camera can be put back exactly.
        cameraHome = shakenCamera->Position();
    }
    const bool flash = flashImage != nullptr && !reducedMotion;
    Show(flashImage, flash);
    // The loop lasts at least 0.6 s and goes on while the slow motion is still active, but not
    // past 1 s, so a slow motion that is prolonged cannot hold the card back for good.
    float t = 0.0f;
    // The card comes once the slow motion has ramped back to full speed.
    while (t < kDeathBeatSeconds || (slow != nullptr && slow->IsTimeSlow() && t < 1.0f)) {
        if (flash) {
            // Falls in a straight line from 0.7 to 0 over 0.3 s: at 0.15 s the alpha is 0.35. The
            // max keeps it at 0 for the rest of the beat.
            SetAlpha(flashImage, kFlashAlpha * std::max(0.0f, 1.0f - t / kFlashSeconds));
        }
        if (shakenCamera != nullptr) {
            // The strength drops from 1 to 0 over 0.35 s; halfway, at 0.175 s, the sideways swing
            // is at most 0.1. The two axes swing at different rates, so the path is not a plain
            // circle.
            const float k = std::max(0.0f, 1.0f - t / kShakeSeconds);
            shakenCamera->SetPosition({cameraHome.x + kShakeAmplitude.x * k * std::sin(t * 80.0f),
                                       cameraHome.y + kShakeAmplitude.y * k * std::cos(t * 67.0f)});
        }
        co_await wr::NextFrame{};
        // Real time, because the scaled step would shrink with the slow motion and stretch the
        // beat.
        t += GetTime().unscaledDeltaTime;
    }
    RestoreAfterDeathBeat();
    Show(gameoverObject, true);
    // Asked after the card is on, since NewBestShown looks at the whole hierarchy and a banner
    // placed under a hidden card would not count.
    if (NewBestShown()) {
        SoundManager::Instance()->PlayOneShot(SoundManager::kNewBestClip, 1.0f);
    }
    // Reduced motion leaves out the burst only; the banner and its sound remain.
    if (NewBestShown() && !reducedMotion && newBestBurst != nullptr) {
        StopRoutine(burstRoutine);
        burstRoutine = StartRoutine(NewBestBurstRoutine());
    }
}

// The burst behind the banner grows and fades once, in real time.
wr::Routine UIManager::NewBestBurstRoutine() {
    wr::RectTransform* rect = newBestBurst->Layout();
    float t = 0.0f;
    while (t < kBurstSeconds) {
        const float k = t / kBurstSeconds;
        if (rect != nullptr) {
            // Grows from 0.6 to 1.3 of the base size: halfway the factor is 0.95, which gives 285
            // by 142.5.
            const float scale = 0.6f + 0.7f * k;
            rect->sizeDelta = {kBurstSize.x * scale, kBurstSize.y * scale};
        }
        SetAlpha(newBestBurst, 1.0f - k);
        co_await wr::NextFrame{};
        t += GetTime().unscaledDeltaTime;
    }
    // The loop ends on the first frame past its length, so the last alpha it drew can be a little
    // above 0; this clears the rest.
    SetAlpha(newBestBurst, 0.0f);
}

// A routine that is stopped does not reach its own restore step, so the restore is done here. With
// no beat running this just hides the flash and clears the flag. The slow motion belongs to
// TimeScaleManger and is not touched.
void UIManager::EndDeathBeat() {
    StopRoutine(deathBeatRoutine);
    StopRoutine(burstRoutine);
    RestoreAfterDeathBeat();
}

void UIManager::RestoreAfterDeathBeat() {
    if (shakenCamera != nullptr) {
        shakenCamera->SetPosition(cameraHome);
        // Cleared once the camera is back, so a second restore does not pull it to an old place
        // after it has moved on.
        shakenCamera = nullptr;
    }
    Show(flashImage, false);
    deathBeatRunning = false;
}

void UIManager::FormatRequiredJelly(int32_t price) {
    if (requiredJellyText == nullptr) {
        return;
    }
    LocalizationDataManager* texts = LocalizationDataManager::Instance();
    // The cached format is used only once it was read from a loaded table. Before that it is read
    // on each call and stays marked as stale.
    if (requiredJellyFormatStale || !texts->LoadComplete) {
        requiredJellyFormat = texts->GetLocalizationData(kRequiredJellyText);
        requiredJellyFormatStale = !texts->LoadComplete;
    }
    formatted.clear();
    // Only the first "{0}" is replaced. "Need {0} more" with price 30 becomes "Need ", "30" and "
    // more", the 3 skipping the placeholder's length. A format without it is shown as it is,
    // without the price.
    const std::size_t at = requiredJellyFormat.find("{0}");
    if (at == std::string::npos) {
        formatted = requiredJellyFormat;
    } else {
        formatted.append(requiredJellyFormat, 0, at);
        formatted += std::to_string(price);
        formatted.append(requiredJellyFormat, at + 3, std::string::npos);
    }
    requiredJellyText->SetText(formatted);
}

void UIManager::DisplayBestScore() {
    if (bestScoreText == nullptr) {
        return;
    }
    StopRoutine(bestScoreRoutine);  // one notice at a time
    ++bestScoreNotices;
    SoundManager::Instance()->PlayOneShot(SoundManager::kNewBestClip, 1.0f);
    bestScoreRoutine = StartRoutine(BestScoreRoutine());
}

// Fully visible for 2 s, a linear fade over the next second, hidden 4 s after the fade
// began; on scaled time, so a pause freezes it. Each frame shows the alpha of the time before
// its step.
wr::Routine UIManager::BestScoreRoutine() {
    wr::Color color = bestScoreText->color;
    color.a = 1.0f;
    bestScoreText->color = color;
    Show(bestScoreText, true);
    // Counts from the start of the fade, not of the notice, so the two seconds of full view come
    // on top of it.
    float t = 0.0f;
    co_await wr::WaitForSeconds{2.0f};
    for (;;) {
        // A quarter second into the fade the alpha is 0.75; from one second on it stays at 0 until
        // the object is switched off.
        const float a = std::clamp(1.0f - t, 0.0f, 1.0f);
        t += GetTime().deltaTime;
        if (t > 4.0f) {
            Show(bestScoreText, false);
            co_return;
        }
        // Read again each frame so that only the alpha is replaced and a colour change made
        // meanwhile is kept.
        color = bestScoreText->color;
        color.a = a;
        bestScoreText->color = color;
        co_await wr::NextFrame{};
    }
}

// Only two states touch the movement guide; any other logs an error and leaves the guide as it
// was.
void UIManager::SetTutorial(TutorialManager::TutorialState state) {
    switch (state) {
        case TutorialManager::TutorialState::NORMAL_CONTROL:
            Show(tutorialMovementObject, true);
            break;
        case TutorialManager::TutorialState::NORMAL_GAME:
            Show(tutorialMovementObject, false);
            break;
        default:
            wr::Log::Error("UIMANAGER: SetTutorial- state not found");
            break;
    }
}

void UIManager::OpenPopup(const std::string& spriteName, const std::string& str,
                          std::function<void()> action) {
    if (uiPopup == nullptr) {
        return;
    }
    // The content is set before the popup is shown, so it does not appear with the previous
    // message.
    uiPopup->SetPopupInfo(spriteName, str, std::move(action), true);
    Show(uiPopup, true);
}

void UIManager::OpenPopup(const std::string& str, std::function<void()> action) {
    if (uiPopup == nullptr) {
        return;
    }
    uiPopup->SetPopupInfo(str, std::move(action), true);
    Show(uiPopup, true);
}

// ---- button operations ----

void UIManager::StartGame() {
    SetMainMenuScene(false);
    GameManager::Instance()->StartGame();
}

void UIManager::StartTutorial() {
    SetMainMenuScene(false);
    GameManager::Instance()->StartTutorial();
}

void UIManager::RestartGame() {
    // Closed before the reset so that the new run starts with time running and no count in
    // progress.
    ClosePauseWithoutCountdown(PausePanelObject);
    Show(bestScoreText, false);
    GameManager::Instance()->ResetGameData();
}

void UIManager::RestartGame_Ads() {
    // An empty std::function throws when called, so a build without an ad service ends in the
    // warning instead.
    if (showAdvertisement) {
        showAdvertisement();
    } else {
        wr::Log::Warning("No ad service: the video revive is not available");
    }
}

void UIManager::RestartGame_Jelly() {
    GameManager::Instance()->RestartGame_Jelly();
}

void UIManager::PauseGame() {
    // The tutorial has its own pause panel; sorting that out here lets the back key call PauseGame
    // in each play mode.
    if (GameManager::Instance()->inGameMode == GameManager::InGameMode::TUTORIAL) {
        PauseGame_Tutorial();
        return;
    }
    TogglePause(PausePanelObject);
}

void UIManager::PauseGame_Tutorial() {
    TogglePause(TutorialPausePanelObject);
}

// Any running time scale counts as running: a pause during slow motion sets 0, and a resume
// counts 3-2-1 before it sets 1. The count counts as running too: a pause during it drops it,
// and the next resume counts again from the top.
void UIManager::TogglePause(wr::SceneObject* panel) {
    // Time belongs to the death beat or the game-over card here, and a pause would overwrite its
    // scale.
    if (Showing(gameoverObject) || deathBeatRunning) {
        return;
    }
    float& timeScale = GetEngine().GetTime().timeScale;
    const bool counting = CountdownRunning();
    if (counting) {
        countdown->Cancel();
    }
    // During the count play is frozen, so the raw scale would read as paused and this would
    // resume. Taking it as 1 makes it a pause: the panel opens and the scale is set to 0.
    const float t = counting ? 1.0f : timeScale;
    Show(panel, t != 0.0f);
    if (Showing(panel)) {
        // The panel's own state decides between push and pop. The empty check matters when
        // ClosePanel calls this, as it has already taken the panel off.
        stackPanel.push(panel);
    } else if (!stackPanel.empty()) {
        stackPanel.pop();
    }
    if (pauseButtonImage != nullptr) {
        pauseButtonImage->SetPauseButtonImage(t == 0.0f);
    }
    // Only play has anything to count in to: at the stage-ready panel the next tap starts it.
    const GameManager::InGameMode mode = GameManager::Instance()->inGameMode;
    const bool inPlay = mode == GameManager::InGameMode::NORMAL_GAME ||
                        mode == GameManager::InGameMode::NOTE_GAME ||
                        mode == GameManager::InGameMode::TUTORIAL;
    // Here the time scale is left alone and play stays frozen until the countdown lets it go.
    // Outside play, or without a countdown, the scale is flipped at once.
    if (t == 0.0f && inPlay && countdown != nullptr) {
        countdown->Begin();
    } else {
        timeScale = t == 0.0f ? 1.0f : 0.0f;
    }
}

void UIManager::ClosePauseWithoutCountdown(wr::SceneObject* panel) {
    // TogglePause would open a closed panel, so this leaves early when there is nothing to close.
    if (!Showing(panel)) {
        return;
    }
    TogglePause(panel);
    // In play the toggle has just started the count; it is dropped and time set running directly.
    // Otherwise the toggle has already set the scale to 1.
    if (CountdownRunning()) {
        countdown->Cancel();
        GetEngine().GetTime().timeScale = 1.0f;
    }
}

void UIManager::StartCountdown() {
    if (countdown != nullptr) {
        countdown->Begin();
    }
}

bool UIManager::CountdownRunning() const {
    return countdown != nullptr && countdown->Running();
}

void UIManager::QuitGame() {
    // Comes before the return to the menu because TogglePause reads the current game mode.
    ClosePauseWithoutCountdown(PausePanelObject);
    GameManager* game = GameManager::Instance();
    game->ResetGameData();
    game->BackToMainMenu();
}

void UIManager::ExitTutorial() {
    ClosePauseWithoutCountdown(TutorialPausePanelObject);
    GameManager::Instance()->BackToMainMenu();
    TutorialManager::Instance()->ResetTutorial();
}

void UIManager::SettingGame() {
    // A second call while the settings are open would push the panel twice and cost an extra press
    // of the back key.
    if (Showing(SettingObject)) {
        return;
    }
    GameManager* game = GameManager::Instance();
    if (soundToggle != nullptr) {
        soundToggle->SetIsOn(game->IsSoundOn());
        // Listeners are added at each opening, so the old ones are removed first; otherwise one
        // change would run the handler several times.
        soundToggle->onValueChanged.RemoveAllListeners();
        soundToggle->onValueChanged.AddListener(
            [](bool isOn) { GameManager::Instance()->IsSoundOn(isOn); });
    }
    if (vibrationToggle != nullptr) {
        vibrationToggle->SetIsOn(game->IsVibrationOn());
        vibrationToggle->onValueChanged.RemoveAllListeners();
        vibrationToggle->onValueChanged.AddListener([](bool isOn) {
            GameManager::Instance()->IsVibrationOn(isOn);
            GameManager::Instance()->Vibrate(GameManager::kNoteHitVibration);  // this is it
        });
    }
    if (bgmToggle != nullptr) {
        bgmToggle->SetIsOn(game->IsBGMOn());
        bgmToggle->onValueChanged.RemoveAllListeners();
        bgmToggle->onValueChanged.AddListener([](bool isOn) {
            GameManager::Instance()->IsBGMOn(isOn);
            if (isOn) {
                SoundManager::Instance()->PlayBGMSound("Casual - Level 1 (Loop_01)");
            }
        });
    }
    if (reducedMotionToggle != nullptr) {
        // Removed before the value is set, so bringing the switch in line with the stored choice
        // does not run the handler and write it back. The volume sliders below keep the same
        // order.
        reducedMotionToggle->onValueChanged.RemoveAllListeners();
        reducedMotionToggle->SetIsOn(reducedMotion);
        reducedMotionToggle->onValueChanged.AddListener([this](bool isOn) {
            // The field takes effect from the next beat on; the stored 1 or 0 is what OnCreate
            // reads at the next start.
            reducedMotion = isOn;
            GetEngine().Prefs().SetInt(kKeyReducedMotion, isOn ? 1 : 0);
        });
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        if (bgmVolumeSlider != nullptr) {
            bgmVolumeSlider->onValueChanged.RemoveAllListeners();
            bgmVolumeSlider->SetValue(sound->MusicVolume());
            bgmVolumeSlider->onValueChanged.AddListener(
                [](float value) { SoundManager::Instance()->SetMusicVolume(value); });
        }
        if (soundVolumeSlider != nullptr) {
            soundVolumeSlider->onValueChanged.RemoveAllListeners();
            soundVolumeSlider->SetValue(sound->EffectsVolume());
            soundVolumeSlider->onValueChanged.AddListener(
                [](float value) { SoundManager::Instance()->SetEffectsVolume(value); });
        }
    }
    const bool korean =
        LocalizationDataManager::Instance()->CurrentLanguage() == LocalizationDataManager::kKorean;
    if (eng_LanToggle != nullptr) {
        // Any language other than Korean shows as English here.
        eng_LanToggle->SetIsOn(!korean);
    }
    if (kor_LanToggle != nullptr) {
        kor_LanToggle->SetIsOn(korean);
    }
    if (eng_LanToggle != nullptr) {
        eng_LanToggle->onValueChanged.RemoveAllListeners();
        eng_LanToggle->onValueChanged.AddListener([](bool isOn) {
            // Reacts only to being switched on, so the toggle going off in the same change does
            // not ask for a language as well.
            if (isOn) {
                LocalizationDataManager::Instance()->UpdateLanguageText(
                    LocalizationDataManager::kEnglish);
            }
        });
    }
    if (kor_LanToggle != nullptr) {
        kor_LanToggle->onValueChanged.RemoveAllListeners();
        kor_LanToggle->onValueChanged.AddListener([](bool isOn) {
            if (isOn) {
                LocalizationDataManager::Instance()->UpdateLanguageText(
                    LocalizationDataManager::kKorean);
            }
        });
    }
    Show(SettingObject, true);
    // Show ignores a missing panel, but a null on the stack would swallow one press of the back
    // key.
    if (SettingObject != nullptr) {
        stackPanel.push(SettingObject);
    }
}

void UIManager::OpenCalibration() {
    if (calibrationPanelObject == nullptr || Showing(calibrationPanelObject)) {
        return;
    }
    Show(calibrationPanelObject, true);
    // Opened from the settings, it lies above them on the stack, so the back key returns to the
    // settings first.
    stackPanel.push(calibrationPanelObject);
}

void UIManager::ClosePanel() {
    if (!stackPanel.empty()) {
        wr::SceneObject* panel = stackPanel.top();
        stackPanel.pop();
        // A pause panel is closed through the toggle, because merely hiding it would leave the
        // time scale at 0.
        if (panel == PausePanelObject && Showing(PausePanelObject)) {
            PauseGame();
        }
        if (panel == TutorialPausePanelObject && Showing(TutorialPausePanelObject)) {
            PauseGame_Tutorial();
        }
        // A pause panel is already hidden by now, so this closes the other kinds.
        if (Showing(panel)) {
            Show(panel, false);
        }
        return;
    }
    // In play the back key pauses, in the tutorial too; a popup holds the game itself and is
    // answered only by its button.
    const GameManager::InGameMode mode = GameManager::Instance()->inGameMode;
    if ((mode == GameManager::InGameMode::NORMAL_GAME ||
         mode == GameManager::InGameMode::NOTE_GAME || mode == GameManager::InGameMode::TUTORIAL) &&
        !PopupOn()) {
        PauseGame();
    }
}

void UIManager::OpenRecordPanel() {
    if (uiRecordPanel == nullptr) {
        return;
    }
    // The scores are handed over at each opening, before the panel is shown, so it lists the
    // current ones.
    uiRecordPanel->SetRecordInfo(GameManager::Instance()->displayDicScores);
    Show(uiRecordPanel, true);
    stackPanel.push(&uiRecordPanel->Owner());
}

void UIManager::OpenCreditPanel() {
    if (creditPanelObject == nullptr) {
        return;
    }
    Show(creditPanelObject, true);
    stackPanel.push(creditPanelObject);
}

// ---- what the screen shows ----

const std::string& UIManager::ScoreText() const {
    return TextOf(scoreUI);
}

const std::string& UIManager::StageText() const {
    return TextOf(stageUI);
}

const std::string& UIManager::JellyText() const {
    return TextOf(jellyUI);
}

const std::string& UIManager::ReadyText() const {
    return TextOf(readyUI);
}

bool UIManager::LoadingPanelOn() const {
    return Showing(LoadingPanelObject);
}

float UIManager::LoadingProgress() const {
    return lodingSlider != nullptr ? lodingSlider->Value() : 0.0f;
}

std::string UIManager::LoadingFailure() const {
    // The label can keep its text while hidden, so the text counts as a failure only while the
    // label is showing.
    return loadingFailureText != nullptr && Showing(&loadingFailureText->Owner())
               ? loadingFailureText->Text()
               : std::string();
}

bool UIManager::MainMenuOn() const {
    return Showing(mainMenuObject);
}

bool UIManager::GameOverPanelOn() const {
    // Still false during the death beat, although SetGameOver has been called; DeathBeatRunning
    // covers that time.
    return Showing(gameoverObject);
}

bool UIManager::NewBestShown() const {
    return Showing(newBestObject);
}

const std::string& UIManager::GameOverScoreText() const {
    return TextOf(gameOverScoreText);
}

const std::string& UIManager::GameOverBestText() const {
    return TextOf(gameOverBestText);
}

bool UIManager::JellyRetryEnabled() const {
    return jellyRetryButton != nullptr && jellyRetryButton->Enabled();
}

bool UIManager::AdRetryShown() const {
    return Showing(adsRetryObject);
}

bool UIManager::TouchAxisOn() const {
    // Looks at the object's own switch, not the hierarchy, so it tells what SetTouchAxisObject
    // last set even under a hidden parent.
    return TouchAxisObject != nullptr && TouchAxisObject->ActiveSelf();
}

bool UIManager::ReadyPanelOn() const {
    return Showing(readyPanelObject);
}

bool UIManager::PopupOn() const {
    return uiPopup != nullptr && uiPopup->Owner().ActiveInHierarchy();
}

const std::string& UIManager::PopupText() const {
    // Does not check whether the popup is open, unlike PopupSprite, so a closed popup can still
    // report its last text.
    return uiPopup != nullptr ? TextOf(uiPopup->text) : kEmpty;
}

const std::string& UIManager::PopupSprite() const {
    // The image can keep a sprite name from an earlier popup, so a closed popup or a switched-off
    // picture is reported as empty.
    if (uiPopup == nullptr || uiPopup->image == nullptr || !PopupOn() ||
        !uiPopup->image->Owner().ActiveSelf()) {
        return kEmpty;
    }
    return uiPopup->image->sprite;
}

bool UIManager::TutorialMovementOn() const {
    return Showing(tutorialMovementObject);
}

bool UIManager::TutorialPausePanelOn() const {
    return Showing(TutorialPausePanelObject);
}
