#pragma once

#include <cstdint>
#include <string>

#include "platform/time/Time.h"

class TStageData;

// One stage's parameters, copied from a filled row form; never changed afterwards.
class StageData {
public:
    // The shortest time between two spawn steps: one fixed step.
    static constexpr float kMinimumSpawnSpeed = wr::Time::kFixedDeltaTime;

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

private:
    // A record the game cannot play is logged with its stage number and played as close to what
    // it says as the game allows: a spawn interval below one fixed step is raised to it, bounds
    // of the fall speed in the wrong order are swapped, and a note count below 1 becomes 1.
    void MakePlayable();
};
