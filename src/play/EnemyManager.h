#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/StageData.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

#include "platform/render/Camera.h"
#include "play/Player.h"

namespace wr {
class SceneObject;
}

class Enemy;

// Drops a stage's falling objects: an enemy at every spawn step, aimed between
// the player's markers, and a note item once the stage has been played for its
// stage time. Scores each enemy that despawns and clears the field on request.
// Spawns only in stage play while the run is alive; all its timing is on scaled
// time, so the pause freezes it.
class EnemyManager : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr float kSpawnViewportY = 1.1f;
    // An enemy stays on the ground this long (its landing plays) before it goes
    // back.
    static constexpr float kLandedSeconds = 0.2f;

    // Starts, or restarts, the spawning of that stage. The first step spawns
    // nothing when the mode is not yet stage play, so the first enemy comes one
    // spawn interval later.
    void StartDropGame(int32_t stageNum);
    // Loads the stage's record and sets the stage clock to 0.
    void SetStageData(int32_t stageNum);
    // Sets the stage clock to 0 and returns every enemy and note item at once,
    // scoring nothing.
    void Clear();

    // Returns every active enemy ("enemy") and note item ("DropObject") of the list to its pool
    // at once and empties the list; objects already back in their pool are skipped. The
    // tutorial clears its own field the same way.
    static void ReturnToPools(std::vector<wr::Handle>& objects);

    float CurrentTime() const { return static_cast<float>(currentTime); }
    const StageData* CurrentStageData() const {
        return currentStageData ? &*currentStageData : nullptr;
    }
    const std::vector<wr::Handle>& ListAllObjects() const { return listAllObjects; }
    float ScreenWidthMinPos() const { return screenWidthMinPos; }
    float ScreenWidthMaxPos() const { return screenWidthMaxPos; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void ClearAllDisplayedEnemy();
    void DespawnEnemy(Enemy& enemy);
    void SpawnEnemy();
    void SpawnNoteItemDrop();
    void Remember(wr::SceneObject& spawned);
    bool SpawnPoint(wr::Vec2& point);
    void FindPlayer();
    void LogSpawnSpeed() const;
    wr::Routine DroptheEnemy();

    // Every object spawned since the last clear, each once. Handles: they live in the pools.
    std::vector<wr::Handle> listAllObjects;
    wr::Ref<wr::Camera> mainCam;
    std::optional<StageData> currentStageData;
    // Summed in double, like the clock the spawn waits run on: a float sum of 1/60 s frames
    // lags by about half a millisecond after 40 s, which made the note item one spawn step late
    // whenever the stage time is a whole number of spawn intervals.
    double currentTime = 0.0;
    wr::RoutineHandle currentCouroutine;
    wr::Ref<Player> player;
    float screenWidthMinPos = 0.0f;
    float screenWidthMaxPos = 0.0f;
    bool missingCameraLogged = false;
};
