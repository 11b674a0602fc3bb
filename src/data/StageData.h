#pragma once

#include <cstdint>
#include <string>

class TStageData;

// One stage's parameters, copied from a filled row form; never changed afterwards.
class StageData {
public:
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
};
