#pragma once

#include "data/DataForm.h"
#include "data/TFloat.h"
#include "data/TInt.h"
#include "data/TString.h"

// Row form of the stage table; the members bear the column names, in column order.
class TStageData : public DataForm {
public:
    using DataForm::DataForm;
    TInt stageIndex{"stageIndex", *this};
    TString name{"name", *this};
    TFloat spawnSpeed{"spawnSpeed", *this};
    TFloat enemySpeedMin{"enemySpeedMin", *this};
    TFloat enemySpeedMax{"enemySpeedMax", *this};
    TFloat stageTime{"stageTime", *this};
    TInt stageScore{"stageScore", *this};
    TInt revivalJelly{"revivalJelly", *this};
    TInt stageJellyScore{"stageJellyScore", *this};
    TInt noteMax{"noteMax", *this};
};
