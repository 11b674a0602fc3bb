#pragma once

#include "data/DataForm.h"
#include "data/TString.h"

// Row form of the config table: the value stays text until its type is known.
class TConfigData : public DataForm {
public:
    using DataForm::DataForm;
    TString key{"Key", *this};
    TString type{"Type", *this};
    TString value{"Value", *this};
};
