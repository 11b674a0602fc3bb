#include "data/TBool.h"

#include "data/DataForm.h"

TBool::TBool(std::string name_, DataForm& dataForm) : name(std::move(name_)), form(dataForm) {
    dataForm.AddValue(this);
}

bool TBool::Load(const TableData::Row& row) {
    const std::string* cell = FindCell(row, name);
    if (cell == nullptr) {
        return false;
    }
    if (!form.Culture().TryParseBool(*cell, value)) {
        LogRejected(name, "is not bool value");
        return false;
    }
    return true;
}
