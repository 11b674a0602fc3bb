#include "data/TDateTime.h"

#include "data/DataForm.h"

TDateTime::TDateTime(std::string name_, DataForm& dataForm)
    : name(std::move(name_)), form(dataForm) {
    dataForm.AddValue(this);
}

bool TDateTime::Load(const TableData::Row& row) {
    const std::string* cell = FindCell(row, name);
    if (cell == nullptr) {
        return false;
    }
    if (!form.Culture().TryParseDateTime(*cell, value)) {
        LogRejected(name, "is not DateTime value");
        return false;
    }
    return true;
}
