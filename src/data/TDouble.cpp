#include "data/TDouble.h"

#include "data/DataForm.h"

TDouble::TDouble(std::string name_, DataForm& dataForm) : name(std::move(name_)), form(dataForm) {
    dataForm.AddValue(this);
}

bool TDouble::Load(const TableData::Row& row) {
    const std::string* cell = FindCell(row, name);
    if (cell == nullptr) {
        return false;
    }
    if (!form.Culture().TryParseDouble(*cell, value)) {
        LogRejected(name, "is not double value");
        return false;
    }
    return true;
}
