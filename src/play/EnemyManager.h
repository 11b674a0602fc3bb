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
#include "play/SpawnLayout.h"

namespace wr {
class SceneObject;
}

class Enemy;

// Drops a stage's falling objects: at every spawn step a pattern drawn from the stage's set
// (one enemy aimed between the player's markers, a burst, a double drop, a wall with a gap, a
// late fast one), and a note item once the stage has been played for its stage time. Scores
// each enemy that despawns and clears the field on request. Spawns only in stage play while the
// run is alive; all its timing is on scaled time, so the pause freezes it.
class EnemyManager : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr float kSpawnViewportY = 1.1f;
    // An enemy stays on the ground this long (its landing plays) before it goes
    // back.
    static constexpr float kLandedSeconds = 0.2f;
    // A burst: this many aimed enemies, this far apart (closer when the step is shorter, so
    // that the burst ends within its step).
    static constexpr int kBurstCount = 3;
    static constexpr float kBurstSpacing = 0.25f;
    // A late one comes this share of the step late and falls this many times the stage's
    // fastest fall.
    static constexpr float kLateShare = 0.5f;
    static constexpr float kLateSpeedFactor = 1.3f;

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
    using Pattern = SpawnPatternSet::Pattern;

    void ClearAllDisplayedEnemy();
    void DespawnEnemy(Enemy& enemy);
    // The step's pattern; a stage of single steps only draws nothing for it.
    Pattern PickPattern();
    // One enemy aimed between the player's markers, at the stage's speeds or at `speed` when it
    // is given; null when none could be spawned.
    Enemy* SpawnEnemy(float speed = 0.0f);
    // An x between the player's markers, or `anywhere` when that falls off the screen.
    float AimedX(float anywhere);
    // One enemy at that x, at the spawn height, falling at a speed drawn from [min, max].
    Enemy* SpawnEnemyAt(float x, float y, float minSpeed, float maxSpeed);
    // The second of a double drop, beside the first.
    void SpawnSecondOfDouble(const wr::SceneObject& first);
    // A wall across the screen with one reachable gap that no enemy already falling closes;
    // returns the seconds until it has passed the cat. When no gap would be fair the step is a
    // single, and the result is negative.
    float SpawnWall();
    // The cat as the spawn layouts allow for it; false without a player.
    bool LayoutCat(SpawnLayout::Cat& cat);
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
    // Counts clears: a step's later enemies (a burst's, a late one) are dropped after a clear,
    // which a revive or a stage start makes.
    std::uint32_t clears = 0;
};
