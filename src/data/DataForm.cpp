#include "data/DataForm.h"

DataForm::DataForm(const wr::Culture& culture) : culture_(&culture) {
    static const PlainNumber::Symbols invariant = PlainNumber::Of(wr::Culture::Invariant());
    if (&culture != &wr::Culture::Invariant()) {
        ownCulture_ = std::make_unique<wr::Culture>(culture);
        culture_ = ownCulture_.get();
        symbols_ = PlainNumber::Of(culture);
    } else {
        symbols_ = invariant;
    }
    // Room for every column of the game's forms, so that registering them allocates once.
    valueList.reserve(16);
}

void DataForm::ReadRow(const TableData::Row& row) {
    for (std::size_t i = 0; i < valueList.size(); ++i) {
        if (!valueList[i]->Load(row, i)) {
            valueList[i]->Reset();
        }
    }
}

void DataForm::SetDataValues(const TableData::Row& row) {
    // Sheets keep the form's column order, so each column is looked for at its own place first.
    for (std::size_t i = 0; i < valueList.size(); ++i) {
        valueList[i]->Load(row, i);
    }
}
