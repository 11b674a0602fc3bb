#include "data/StageData.h"

#include "data/TStageData.h"

StageData::StageData(const TStageData& form)
    : index(form.stageIndex.Value()),
      stageName(form.name.Value()),
      spawnSpeed(form.spawnSpeed.Value()),
      enemySpeedMin(form.enemySpeedMin.Value()),
      enemySpeedMax(form.enemySpeedMax.Value()),
      stageTime(form.stageTime.Value()),
      stageScore(form.stageScore.Value()),
      revivalJelly(form.revivalJelly.Value()),
      stageJellyscore(form.stageJellyScore.Value()),
      noteMaxCount(form.noteMax.Value()) {}
