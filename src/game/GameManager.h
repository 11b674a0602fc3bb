#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/ScoreRecordText.h"
#include "data/TableData.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonBase.h"
#include "platform/time/Routine.h"

namespace wr {
class InputState;
}  // namespace wr

class EnemyManager;
class NoteChecker;
class Player;
class StageData;

// The hub of play: starts the app (config file, data tables, stored settings, pools), owns
// the mode, the stage, the score and the jelly balance, and takes the reports of the play
// field, note mode, the tutorial, the UI and the ads.
class GameManager : public SingletonBase<GameManager> {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr const char* kObjectName = "GameManager";

    enum class InGameMode : int32_t {
        TABLE_LOAD = 0,
        TABLE_LOADCOMPLETE = 1,
        MENU = 2,
        TUTORIAL = 3,
        START_TRIGGER = 4,
        NORMAL_GAME = 5,
        NOTE_GAME = 6,
        PAUSE = 7,
    };

    bool isGameOver = false;
    // Scene-set. Weak: this manager survives scene changes, note mode and the spawner do not.
    wr::Ref<NoteChecker> noteChecker;
    wr::Ref<EnemyManager> enemyManager;

private:
    std::set<TableData::GoogleDocsID> hsTotalTable;
    std::set<TableData::GoogleDocsID> hsLoadCompleteTable;
    std::map<TableData::GoogleDocsID, std::string> failedTables;
    bool loadFailureShown = false;
    bool isBgmOn = true;
    bool isSoundOn = true;
    bool isVibrationOn = true;
    bool isTutorialClear = false;
    bool bestScoreDisplayed = false;
    wr::Ref<Player> player;

public:
    // Scene-set: the stage of the first run after start-up; every reset starts at 1.
    int32_t currentStage = 30;
    InGameMode inGameMode = InGameMode::TABLE_LOAD;

private:
    int32_t score = 0;
    int32_t jelly = 0;
    // The balance as this launch last read or stored it: each store adds what changed since, so
    // that another copy of the game on the same file keeps what it earned or spent meanwhile.
    int32_t storedJelly = 0;
    int32_t bestScore = 0;
    int32_t bestScoreStage = 0;
    std::map<int32_t, int32_t> sortedDicScores;  // every record of this launch, by score
    // The note grades of the records that carry them, by score, and those of the run so far.
    std::map<int32_t, ScoreRecordText::Grades> recordGrades;
    ScoreRecordText::Grades runNoteGrades{};

public:
    // The best records, at most ten, highest first (insertion order).
    std::vector<std::pair<int32_t, int32_t>> displayDicScores;

    int32_t Score() const { return score; }
    int32_t Jelly() const { return jelly; }
    int32_t BestScore() const { return bestScore; }
    int32_t BestScoreStage() const { return bestScoreStage; }
    bool IsTutorialClear() const { return isTutorialClear; }
    int32_t RequiredJelly() const;
    bool canJellyRetry() const;

    void PlusScore();
    void PlusJelly();
    // A note hit's grade (NoteChecker::Grade as a number), counted for the run and kept with
    // its score record.
    void AddNoteGrade(int grade);
    const ScoreRecordText::Grades& RunNoteGrades() const { return runNoteGrades; }
    // The grades stored with a record, or none for a record from before grades.
    const ScoreRecordText::Grades* RecordGrades(int32_t recordScore) const;
    void SetGameOver();
    void ResetGameData();
    void RestartGame_Ads();
    void RestartGame_Jelly();
    void SetNoteMode();
    void SetNoteMode_Tutorial();
    void SetNoteModeClear_Tutorial();
    void GotoNextStage();

    void StartGame();
    void StartTutorial();
    void BackToMainMenu();

    // Registers every table identifier as one to wait for.
    void RegisterTableDataForLoad();
    // A table manager reports its table filled; a second report of the same table counts once.
    void LoadCompleteTableData(TableData::GoogleDocsID id);
    // A table that cannot be read at all: start-up stops on the loading screen, which says why.
    void LoadFailedTableData(TableData::GoogleDocsID id, const std::string& reason);
    bool LoadFailed() const { return !failedTables.empty(); }
    // The loading screen's message in the current language, the reasons included.
    std::string LoadFailureText() const;
    // Fraction of the registered tables that have reported; 0 before any is registered.
    float TableLoadProgressValue() const;
    bool LoadComplete() const { return TableLoadProgressValue() >= 1.0f; }

    bool IsBGMOn() const { return isBgmOn; }
    void IsBGMOn(bool value);
    bool IsSoundOn() const { return isSoundOn; }
    void IsSoundOn(bool value);
    bool IsVibrationOn() const { return isVibrationOn; }
    void IsVibrationOn(bool value);
    // A buzz of the phone or the controller, unless the player switched vibration off: a short
    // one for a note hit, a longer one for the cat hit by an enemy.
    void Vibrate(float seconds);
    static constexpr float kNoteHitVibration = 0.02f;
    static constexpr float kEnemyHitVibration = 0.25f;
    void SetTutorialClear(bool clearSave);

    // Preference keys.
    static constexpr const char* kKeyBgm = "IsBGMOn";
    static constexpr const char* kKeySound = "IsSoundOn";
    static constexpr const char* kKeyVibration = "IsVibrationOn";
    static constexpr const char* kKeyTutorial = "IsTutoralClear";
    static constexpr const char* kKeyJelly = "Jelly";
    static constexpr const char* kKeyScores = "scoreString";
    // Where an unreadable record text is kept before the readable part is written back.
    static constexpr const char* kKeyDamagedScores = "scoreString.damaged";

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    wr::Routine LoadTableData();
    const StageData* CurrentStageData() const;
    void SetStoredSettings();
    void UpdateJelly();
    void GetScoreRecord();
    void UpdateScoreRecord(bool isInit);
    void SetScoreRecord();
    void SetPlayerActive(bool active);
    void SetNoteCheckerActive(bool active);
    // A key or controller button that starts the next stage at the ready panel.
    static bool StartPressed(const wr::InputState& input);
};
