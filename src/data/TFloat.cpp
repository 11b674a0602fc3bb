#include "data/TFloat.h"

#include "data/DataForm.h"

TFloat::TFloat(std::string name_, DataForm& dataForm) : name(std::move(name_)), form(dataForm) {
    dataForm.AddValue(this);
}

bool TFloat::Load(const TableData::Row& row) {
    const std::string* cell = FindCell(row, name);
    if (cell == nullptr) {
        return false;
    }
    if (!form.Culture().TryParseFloat(*cell, value)) {
        LogRejected(name, "is not float value");
        return false;
    }
    return true;
}
