#pragma once

#include "data/DataForm.h"
#include "data/TFloat.h"
#include "data/TInt.h"
#include "data/TString.h"

// Row form of the stage table; the members bear the column names, in column order. The columns
// after noteMax are optional: a sheet written before them loads as it always did.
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
    // Empty: one aimed enemy at every spawn step.
    TString spawnPattern{"spawnPattern", *this, ""};
};
