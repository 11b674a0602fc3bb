/*
 * Runs the game as a state machine over inGameMode: OnUpdate does the current mode's work for each
 * frame, while the start, note and stage methods switch modes. Start-up asks the data managers for
 * their tables and stays in TABLE_LOAD until each table has reported complete, so a failed one
 * holds the loading screen with its reason. Jelly changes in memory first and reaches the
 * preference store only through UpdateJelly. Scores are recorded when a run is reset, not at game
 * over, because a revive may continue the run.
 */
#include "game/GameManager.h"

#include <limits>
#include <string>
#include <string_view>

#include "audio/SoundManager.h"
#include "data/Config.h"
#include "data/ConfigDataManager.h"
#include "data/LocalizationDataManager.h"
#include "data/ScoreRecordText.h"
#include "data/StageData.h"
#include "data/StageDataManager.h"
#include "notes/NoteChecker.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingAdd.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/text/ParseInteger.h"
#include "platform/text/TextSplitter.h"
#include "play/EnemyManager.h"
#include "play/Player.h"
#include "play/PoolManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace {

// Needs a UIManager to exist already, from OnCreate onwards.
UIManager& UI() {
    return *UIManager::Instance();
}

}  // namespace

void GameManager::OnCreate() {
    // Leaves before tables, settings or panels are touched, so a second instance cannot start
    // loading again.
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
        return;
    }
    if (wr::SceneObject* found = GetScene().FindWithTag("Player")) {
        player = found->GetComponent<Player>();
    }
    GetEngine().SetTargetFrameRate(60);
    // Read before the tables are requested, because the loader asks Config whether they come from
    // the net.
    Config::ReadXml(GetEngine().Resources());
    // Must be set before the routine starts: with built-in tables the routine may already move on
    // to TABLE_LOADCOMPLETE, and setting TABLE_LOAD afterwards would leave the game on the loading
    // screen.
    inGameMode = InGameMode::TABLE_LOAD;
    // Built-in tables report inside this call, so start-up can be complete when it returns.
    StartRoutine(LoadTableData());
    // Comes before the panels are filled, which show the stored jelly.
    SetStoredSettings();
    UI().SetStageNum(currentStage);
    UI().SetJellyNum(jelly);
    UI().SetLoadingPanel(true);
    PoolManager::Instance()->CreatePool();
    Owner().MarkSurviveSceneChange();
}

void GameManager::OnUpdate() {
    switch (inGameMode) {
        case InGameMode::TABLE_LOAD:
            UI().SetLoadingProgressbar(TableLoadProgressValue());
            // The flag lets the text be built and shown once instead of on every frame.
            if (!failedTables.empty() && !loadFailureShown) {
                UI().SetLoadingFailure(LoadFailureText());
                loadFailureShown = true;
            }
            break;
        case InGameMode::TABLE_LOADCOMPLETE:
            UI().SetLoadingPanel(false);
            UI().SetMainMenuScene(true);
            SoundManager::Instance()->PlayBGMSound("Casual - Level 1 (Loop_01)");
            // Leaving the mode at once makes the menu and its music start a single time.
            inGameMode = InGameMode::MENU;
            break;
        case InGameMode::TUTORIAL:
            TutorialManager::Instance()->Update_Tutorial();
            break;
        case InGameMode::START_TRIGGER:
            GetEngine().GetTime().timeScale = 1.0f;
            if (auto* spawner = enemyManager.Get()) {
                spawner->StartDropGame(currentStage);
            }
            // START_TRIGGER lasts for one update, so the drop starts once per stage or restart.
            inGameMode = InGameMode::NORMAL_GAME;
            break;
        case InGameMode::PAUSE:
            // A finger on the screen starts the next stage, and so does any key or controller
            // button but the ones that go back; presses on the UI (the pause button) do not. A
            // tap that is over before the frame counts too.
            if (GetEngine().Input().UnclaimedTouchCount() > 0 ||
                GetEngine().Input().UnclaimedTouchPressed() || StartPressed(GetEngine().Input())) {
                UI().SetReadyPanel(false, 0);
                inGameMode = InGameMode::START_TRIGGER;
            }
            break;
        case InGameMode::MENU:
        case InGameMode::NORMAL_GAME:
        case InGameMode::NOTE_GAME:
            break;
    }
}

// Jelly earned since the last game over, revive or reset would otherwise be lost with the app.
void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        UpdateJelly();
    }
}

void GameManager::OnApplicationQuit() {
    UpdateJelly();
}

// ---- table loading ----

void GameManager::RegisterTableDataForLoad() {
    for (TableData::GoogleDocsID id : TableData::kAllGoogleDocsIDs) {
        hsTotalTable.insert(id);
    }
}

void GameManager::LoadCompleteTableData(TableData::GoogleDocsID id) {
    // A set, so a table that reports twice still counts once in the progress.
    hsLoadCompleteTable.insert(id);
}

void GameManager::LoadFailedTableData(TableData::GoogleDocsID id, const std::string& reason) {
    // A later failure of the same table replaces the earlier reason.
    failedTables[id] = reason;
}

// Built in, in both languages: the table that failed may be the one with the texts.
std::string GameManager::LoadFailureText() const {
    LocalizationDataManager* texts = LocalizationDataManager::Instance();
    texts->GetCurrentLanguageSettings();
    const bool korean = texts->CurrentLanguage() == LocalizationDataManager::kKorean;
    std::string text =
        korean ? "게임 데이터를 읽을 수 없습니다." : "The game's data could not be read.";
    for (const auto& [id, reason] : failedTables) {
        const char* name =
            id == TableData::GoogleDocsID::STAGE    ? (korean ? "스테이지 표" : "Stage table")
            : id == TableData::GoogleDocsID::CONFIG ? (korean ? "설정 표" : "Config table")
                                                    : (korean ? "글 표" : "Text table");
        text += "\n";
        text += name;
        text += ": " + reason;
    }
    text += korean ? "\n게임을 다시 설치해 주세요. 창을 닫으면 끝납니다."
                   : "\nPlease install the game again. Close the window to quit.";
    return text;
}

float GameManager::TableLoadProgressValue() const {
    if (hsTotalTable.empty()) {
        // Nothing registered counts as no progress, which avoids dividing 0 by 0.
        return 0.0f;
    }
    return static_cast<float>(hsLoadCompleteTable.size()) / static_cast<float>(hsTotalTable.size());
}

wr::Routine GameManager::LoadTableData() {
    // All tables are registered before the first load. Otherwise a table that reports inside its
    // LoadData call could bring the progress to 1 while others are still to come.
    RegisterTableDataForLoad();
    LocalizationDataManager::Instance()->LoadData();
    StageDataManager::Instance()->LoadData();
    ConfigDataManager::Instance()->LoadData();
    // With 2 of 3 tables complete the value is about 0.67; 3 of 3 is exactly 1, so the comparison
    // needs no tolerance. A failed table never counts, and the loop goes on.
    while (TableLoadProgressValue() < 1.0f) {
        co_await wr::NextFrame{};
    }
    inGameMode = InGameMode::TABLE_LOADCOMPLETE;
}

// ---- play ----

const StageData* GameManager::CurrentStageData() const {
    return StageDataManager::Instance()->GetStageData(currentStage);
}

int32_t GameManager::RequiredJelly() const {
    const StageData* stage = CurrentStageData();
    // The stage loader floors the price at 0; a price below it would pay for a revive.
    return stage != nullptr && stage->revivalJelly > 0 ? stage->revivalJelly : 0;
}

bool GameManager::canJellyRetry() const {
    // A price of 0, also used when the stage has no data, makes the revive free.
    return jelly >= RequiredJelly();
}

void GameManager::PlusScore() {
    if (isGameOver) {
        return;
    }
    const StageData* stage = CurrentStageData();
    score = wr::BalanceAdd(score, stage != nullptr ? stage->stageScore : 0);
    UI().SetScore(score);
    if (bestScoreDisplayed) {
        return;
    }
    // No best score yet (0) means there is nothing to beat, and a score that only equals the best
    // does not count. The flag below keeps the notice to once per run, until ResetGameData clears
    // it.
    if (bestScore != 0 && inGameMode != InGameMode::TUTORIAL && score > bestScore) {
        UI().DisplayBestScore();
        bestScoreDisplayed = true;
    }
}

void GameManager::PlusJelly() {
    if (isGameOver) {
        return;
    }
    // Changed in memory only; UpdateJelly stores it at the next pause, quit, game over, stage
    // change, revive or reset.
    jelly = wr::BalanceAdd(jelly, 1);
    UI().SetJellyNum(jelly);
}

void GameManager::AddNoteGrade(int grade) {
    // A grade outside the array is ignored, as is one that arrives after game over.
    if (isGameOver || grade < 0 || grade >= static_cast<int>(runNoteGrades.size())) {
        return;
    }
    ++runNoteGrades[static_cast<std::size_t>(grade)];
}

const ScoreRecordText::Grades* GameManager::RecordGrades(int32_t recordScore) const {
    const auto it = recordGrades.find(recordScore);
    // Null stands for a record without grades, which SetScoreRecord passes on to the text writer.
    return it != recordGrades.end() ? &it->second : nullptr;
}

void GameManager::SetGameOver() {
    if (isGameOver) {
        return;
    }
    // Stored right away, so the jelly of this run survives even if the app ends at the game-over
    // panel.
    UpdateJelly();
    UI().SetGameOver(true, true);
    isGameOver = true;
}

void GameManager::RestartGame_Jelly() {
    const int32_t price = RequiredJelly();
    // Checked again here, so the balance cannot drop below 0 whatever the button showed. With 50
    // jelly and a price of 30, 20 remain.
    if (jelly < price) {
        return;
    }
    jelly = wr::BalanceAdd(jelly, -static_cast<int64_t>(price));
    // The payment is stored before play resumes; closing the app afterwards does not bring the
    // jelly back.
    UpdateJelly();
    UI().SetJellyNum(jelly);
    RestartGame_Ads();
}

// Resumes the same run: the current stage is set up afresh, while score, grades and stage number
// stay as they were. The paid revive ends here as well.
void GameManager::RestartGame_Ads() {
    if (auto* spawner = enemyManager.Get()) {
        spawner->Clear();
        spawner->SetStageData(currentStage);
    }
    isGameOver = false;
    UI().SetGameOver(false, false);
    SetNoteCheckerActive(false);
    SoundManager::Instance()->PlayOneShot(SoundManager::kReviveClip, 1.0f);
    UI().StartCountdown();
}

void GameManager::SetNoteMode() {
    if (isGameOver) {
        return;
    }
    if (auto* cat = player.Get()) {
        // Done while the player is still active, before it is switched off for note mode.
        cat->SetPositionCenter();
    }
    SetPlayerActive(false);
    if (auto* spawner = enemyManager.Get()) {
        spawner->Clear();
    }
    SetNoteCheckerActive(true);
    if (auto* notes = noteChecker.Get()) {
        const StageData* stage = CurrentStageData();
        // A stage without data asks for 0 notes.
        notes->SetNoteGameMode(stage != nullptr ? stage->noteMaxCount : 0);
    }
    UI().SetTouchAxisObject(false);
    inGameMode = InGameMode::NOTE_GAME;
}

// Unlike SetNoteMode this leaves inGameMode alone: it has to stay TUTORIAL so that OnUpdate keeps
// calling the tutorial. The note count is a fixed 10 instead of the stage's own.
void GameManager::SetNoteMode_Tutorial() {
    if (auto* cat = player.Get()) {
        cat->SetPositionCenter();
    }
    SetPlayerActive(false);
    SetNoteCheckerActive(true);
    if (auto* notes = noteChecker.Get()) {
        notes->SetNoteGameMode(10);
    }
    UI().SetTouchAxisObject(false);
}

// Undoes SetNoteMode_Tutorial and, like it, does not change the mode.
void GameManager::SetNoteModeClear_Tutorial() {
    SetPlayerActive(true);
    if (auto* notes = noteChecker.Get()) {
        notes->AllClearNoteObject();
    }
    SetNoteCheckerActive(false);
    UI().SetTouchAxisObject(true);
}

void GameManager::GotoNextStage() {
    // Once a stage change has set PAUSE, a second call does nothing, so a stage cannot be skipped.
    if (inGameMode != InGameMode::NOTE_GAME) {
        return;
    }
    // Note mode just paid out; keep the balance even if the app is closed at the ready panel.
    UpdateJelly();
    SoundManager::Instance()->PlayOneShot(SoundManager::kStageClearClip, 1.0f);
    if (currentStage == StageDataManager::Instance()->FinalStageIndex()) {
        UI().OpenPopup(LocalizationDataManager::Instance()->GetLocalizationData(10027), [this] {
            // The order matters: while the mode is still NOTE_GAME, ResetGameData brings the stick
            // back and picks START_TRIGGER, which BackToMainMenu then replaces with MENU.
            ResetGameData();
            BackToMainMenu();
        });
        return;
    }
    SetPlayerActive(true);
    SetNoteCheckerActive(false);
    SoundManager::Instance()->PlayRandomBGMSound();
    // Raised before the panels and the spawner are told, since they all take the new number.
    ++currentStage;
    UI().SetStageNum(currentStage);
    if (auto* spawner = enemyManager.Get()) {
        spawner->SetStageData(currentStage);
    }
    UI().SetTouchAxisObject(true);
    UI().SetReadyPanel(true, currentStage);
    // OnUpdate now waits for a press before it starts the stage.
    inGameMode = InGameMode::PAUSE;
}

bool GameManager::StartPressed(const wr::InputState& input) {
    // Escape pressed in the same frame cancels the other keys, but a controller button can still
    // start the stage.
    if (input.AnyKeyDown() && !input.GetKeyDown(wr::KeyCode::Escape)) {
        return true;
    }
    for (int b = 0; b < static_cast<int>(wr::ControllerButton::Count); ++b) {
        const auto button = static_cast<wr::ControllerButton>(b);
        // B, View and Menu are the buttons that go back, so they do not start a stage.
        if (button != wr::ControllerButton::B && button != wr::ControllerButton::View &&
            button != wr::ControllerButton::Menu && input.GetButtonDown(button)) {
            return true;
        }
    }
    return false;
}

void GameManager::ResetGameData() {
    // Must run first: it records the score, stage and grades of the finished run, which are
    // cleared below.
    UpdateScoreRecord(false);
    UpdateJelly();
    if (auto* spawner = enemyManager.Get()) {
        spawner->Clear();
    }
    isGameOver = false;
    bestScoreDisplayed = false;
    score = 0;
    runNoteGrades = {};
    currentStage = 1;
    UI().SetGameOver(false, true);
    UI().SetStageNum(1);
    UI().SetScore(0);
    UI().SetJellyNum(jelly);
    if (auto* spawner = enemyManager.Get()) {
        // The spawner was emptied above, and gets the data of stage 1 only after currentStage has
        // been set back.
        spawner->SetStageData(1);
    }
    if (auto* notes = noteChecker.Get()) {
        notes->AllClearNoteObject();
        notes->EndInterlude();
    }
    SetNoteCheckerActive(false);
    if (auto* cat = player.Get()) {
        cat->SetPositionCenter();
    }
    SetPlayerActive(true);
    // A restart from the pause panel during note mode would leave note mode with nothing
    // running: start stage 1 on the next frame instead, with the stick back on screen.
    if (inGameMode == InGameMode::NOTE_GAME) {
        UI().SetTouchAxisObject(true);
        inGameMode = InGameMode::START_TRIGGER;
    }
}

void GameManager::StartGame() {
    // Until the tutorial has been cleared once, starting a game leads into it.
    inGameMode = isTutorialClear ? InGameMode::START_TRIGGER : InGameMode::TUTORIAL;
}

void GameManager::StartTutorial() {
    inGameMode = InGameMode::TUTORIAL;
}

void GameManager::BackToMainMenu() {
    UI().SetMainMenuScene(true);
    inGameMode = InGameMode::MENU;
}

void GameManager::SetPlayerActive(bool active) {
    if (auto* cat = player.Get()) {
        cat->Owner().SetActive(active);
    }
}

void GameManager::SetNoteCheckerActive(bool active) {
    if (auto* notes = noteChecker.Get()) {
        if (!active) {
            // Effects are cleared while the object is still active, before it is switched off.
            notes->ClearEffects();
        }
        notes->Owner().SetActive(active);
    }
}

// ---- stored settings and records ----

void GameManager::SetStoredSettings() {
    wr::PreferenceStore& prefs = GetEngine().Prefs();
    // A missing key reads as on for music, sound and vibration, and as not cleared for the
    // tutorial. A stored value other than 1 counts as off.
    isBgmOn = prefs.GetInt(kKeyBgm, 1) == 1;
    isSoundOn = prefs.GetInt(kKeySound, 1) == 1;
    isVibrationOn = prefs.GetInt(kKeyVibration, 1) == 1;
    isTutorialClear = prefs.GetInt(kKeyTutorial, 0) == 1;
    SoundManager::Instance()->IsOnBGM(isBgmOn);
    SoundManager::Instance()->IsOnSound(isSoundOn);
    jelly = prefs.GetInt(kKeyJelly, 0);
    // Keeps the value as stored, before the floor below. With -5 in the store, jelly becomes 0 and
    // the next UpdateJelly adds 5, which brings the stored balance to 0 as well.
    storedJelly = jelly;
    if (jelly < 0) {
        // Only a hand-edited or foreign file holds one; the balance is never below 0.
        wr::Log::Warning("Stored jelly " + std::to_string(jelly) + " is below 0, played with 0");
        jelly = 0;
    }
    GetScoreRecord();
}

void GameManager::IsBGMOn(bool value) {
    isBgmOn = value;
    GetEngine().Prefs().SetInt(kKeyBgm, value ? 1 : 0);
    SoundManager::Instance()->IsOnBGM(isBgmOn);
}

void GameManager::IsSoundOn(bool value) {
    isSoundOn = value;
    GetEngine().Prefs().SetInt(kKeySound, value ? 1 : 0);
    SoundManager::Instance()->IsOnSound(isSoundOn);
}

void GameManager::IsVibrationOn(bool value) {
    isVibrationOn = value;
    GetEngine().Prefs().SetInt(kKeyVibration, value ? 1 : 0);
}

void GameManager::Vibrate(float seconds) {
    if (isVibrationOn) {
        GetEngine().GetBackend().Vibrate(seconds);
    }
}

void GameManager::SetTutorialClear(bool clearSave) {
    // The tutorial's points are dropped whether or not the tutorial is saved as cleared.
    score = 0;
    UI().SetScore(0);
    if (clearSave) {
        isTutorialClear = true;
        GetEngine().Prefs().SetInt(kKeyTutorial, 1);
    }
}

// Stores the change since the last store, not the balance itself: with 40 stored and 47 in hand it
// adds 7. A second call in a row adds 0, so callers may repeat it freely. The subtraction is done
// in 64 bits so that it cannot overflow.
void GameManager::UpdateJelly() {
    GetEngine().Prefs().AddInt(kKeyJelly, static_cast<int64_t>(jelly) - storedJelly, 0,
                               std::numeric_limits<int32_t>::max());
    storedJelly = jelly;
}

void GameManager::GetScoreRecord() {
    wr::PreferenceStore& prefs = GetEngine().Prefs();
    const std::string text = prefs.GetString(kKeyScores, "");
    if (text.empty()) {
        return;
    }
    // A text this game did not write cannot stop start-up: ScoreRecordText skips what it
    // cannot read.
    const ScoreRecordText::Parsed parsed = ScoreRecordText::Parse(text);
    int skipped = parsed.skipped + parsed.gradesDropped;
    for (const auto& [recordScore, recordStage] : parsed.records) {
        // Scores are unique keys: the first record with a score is kept and a repeated one counts
        // as skipped.
        if (!sortedDicScores.emplace(recordScore, recordStage).second) {
            ++skipped;
        }
    }
    recordGrades.insert(parsed.grades.begin(), parsed.grades.end());
    if (skipped > 0) {
        wr::Log::Warning("Score records damaged, " + std::to_string(skipped) +
                         " record(s) skipped: " + text);
        // The damaged text is kept under its own key, because the update below overwrites the
        // normal one with the readable records only.
        prefs.SetString(kKeyDamagedScores, text);
    }
    // True means no run is added; this only rebuilds the display list and best score and writes
    // the text back.
    UpdateScoreRecord(true);
}

void GameManager::UpdateScoreRecord(bool isInit) {
    // A run that repeats a recorded score changes nothing: the earlier stage and grades stay.
    if (!isInit && sortedDicScores.find(score) == sortedDicScores.end()) {
        sortedDicScores.emplace(score, currentStage);
        // A run without a graded hit stores its record as records were before grades.
        if (runNoteGrades[0] + runNoteGrades[1] + runNoteGrades[2] > 0) {
            recordGrades[score] = runNoteGrades;
        }
    }
    SetScoreRecord();
}

void GameManager::SetScoreRecord() {
    displayDicScores.clear();
    std::string text;
    // The map is ordered by score, so the ten best are its last ten, read backwards.
    for (auto it = sortedDicScores.rbegin();
         it != sortedDicScores.rend() && displayDicScores.size() < 10; ++it) {
        const auto [s, t] = *it;
        // The first record visited is the highest, so it gives the best score and its stage.
        // Without records both keep their values.
        if (displayDicScores.empty()) {
            bestScore = s;
            bestScoreStage = t;
        }
        displayDicScores.emplace_back(s, t);
        // Only the ten records shown are written; lower ones stay in the map until the app ends.
        text += std::to_string(s) + ",";
        ScoreRecordText::AppendStage(text, t, RecordGrades(s));
        text += ",";
    }
    // Each record leaves a comma behind it, so the last one is taken off before the text is
    // stored.
    while (!text.empty() && text.back() == ',') {
        text.pop_back();
    }
    GetEngine().Prefs().SetString(kKeyScores, text);
}
