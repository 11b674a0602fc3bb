#pragma once

#include "data/DataForm.h"
#include "data/TInt.h"
#include "data/TString.h"

// Row form of the localization table.
class TLocalizationData : public DataForm {
public:
    using DataForm::DataForm;
    TInt index{"index", *this};
    TString english{"english", *this};
    TString korea{"korea", *this};
};
