#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/SingletonBase.h"
#include "platform/time/RoutineHandle.h"

namespace wr {
class SceneObject;
}

class Enemy;

// The first-play tutorial: move both ways, dodge enemies to 100 points, catch the note item,
// play a note mode of ten notes, then hand over to a normal game. GameManager steps it once a
// frame while the mode is TUTORIAL (also at time scale 0, so its popups are waited out); the
// player, the note checker and the UI report to it. It drops its own enemies and note item
// from the pools instead of using the stage spawner, and its timers and its repeating spawn
// run on scaled time, so the lesson popups (which set the time scale to 0) freeze them.
class TutorialManager : public SingletonBase<TutorialManager> {
public:
    static constexpr const char* kObjectName = "TutorialManager";

    enum class TutorialState : int32_t {
        NONE = 0,
        START = 1,
        NORMAL_CONTROL = 2,
        NORMAL_GAME = 3,
        STAGE_CLEAR = 4,
        NOTE_MODE = 5,
        END = 6,
    };

    // The movement lesson passes after both full pushes and more than this long in it.
    static constexpr float kControlSeconds = 3.0f;
    static constexpr int32_t kClearScore = 100;
    static constexpr float kClearPopupSeconds = 2.5f;
    static constexpr float kNoteGuideSeconds = 1.0f;
    static constexpr float kFirstEnemySeconds = 2.0f;
    static constexpr float kEnemyPeriodSeconds = 1.0f;
    static constexpr float kEnemySpeedMin = 2.0f;
    static constexpr float kEnemySpeedMax = 3.5f;
    static constexpr float kSpawnViewportY = 1.1f;
    static constexpr float kLandedSeconds = 0.2f;

    void Update_Tutorial();
    void SpawnEnemy();
    void DespawnEnemy(Enemy& enemy);
    void SpawnNoteItemDrop();
    void SetNoteMode();
    void SetTutorialGameOver();
    void SetTutorialEnd();
    void ResetTutorial();
    void ClearAllDisplayedEnemy();

    TutorialState State() const { return state; }
    bool RightMovePassed() const { return rightMovePassed; }
    bool LeftMovePassed() const { return leftMovePassed; }
    float Timer() const { return timer; }
    bool EnemySpawnRunning() const { return IsRoutineRunning(spawnRepeating); }
    const std::vector<wr::Handle>& ListObject() const { return listObject; }

protected:
    void OnCreate() override;

private:
    bool SpawnPoint(float& x, float& y);
    void StopSpawning();

    TutorialState state = TutorialState::START;
    bool rightMovePassed = false;
    bool leftMovePassed = false;
    bool stageClearPopupOpend = false;
    bool notemodeGuidePopupOpened = false;
    float timer = 0.0f;
    std::vector<wr::Handle> listObject;
    wr::RoutineHandle spawnRepeating;
};
