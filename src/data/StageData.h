#pragma once

#include <cstdint>
#include <string>

#include "data/SpawnPatternSet.h"
#include "platform/time/Time.h"

class TStageData;

// One stage's parameters, copied from a filled row form; never changed afterwards.
class StageData {
public:
    // The shortest time between two spawn steps: one fixed step.
    static constexpr float kMinimumSpawnSpeed = wr::Time::kFixedDeltaTime;
    // The slowest fall an enemy is given: one that does not fall never leaves its pool slot.
    static constexpr float kMinimumFallSpeed = 0.5f;
    // The most notes of one note mode: what one side's note pool holds, as all the notes may
    // fall on one side. A larger count would grow the pools on every note.
    static constexpr int32_t kMaxNoteCount = 30;

    // Copies the row, then makes it playable (see MakePlayable).
    explicit StageData(const TStageData& form);

    int32_t index = 0;
    std::string stageName;
    float spawnSpeed = 0;     // seconds between two spawn steps
    float enemySpeedMin = 0;  // world units per second
    float enemySpeedMax = 0;
    float stageTime = 0;  // seconds of play before a spawn step also drops a note item
    int32_t stageScore = 0;
    int32_t revivalJelly = 0;
    int32_t stageJellyscore = 0;
    int32_t noteMaxCount = 0;
    // What the spawn steps drop; words of the cell it cannot read are logged and left out.
    SpawnPatternSet spawnPattern;

private:
    // A record the game cannot play is logged with its stage number and played as close to what
    // it says as the game allows: a spawn interval below one fixed step is raised to it, bounds
    // of the fall speed in the wrong order are swapped and raised to the slowest fall, a note
    // time below 0 becomes 0, a score or price below 0 becomes 0 (a price below 0 would pay the
    // player for a revive), and a note count is kept within 1 to kMaxNoteCount.
    void MakePlayable();
};
