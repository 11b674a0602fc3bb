#include "data/TString.h"

#include "data/DataForm.h"

TString::TString(std::string name_, DataForm& dataForm) : name(std::move(name_)), form(dataForm) {
    dataForm.AddValue(this);
}

bool TString::Load(const TableData::Row& row) {
    const std::string* cell = FindCell(row, name);
    if (cell == nullptr) {
        return false;
    }
    value = *cell;
    return true;
}
