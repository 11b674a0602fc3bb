#include "data/TInt.h"

#include "data/DataForm.h"

TInt::TInt(std::string name_, DataForm& dataForm) : name(std::move(name_)), form(dataForm) {
    dataForm.AddValue(this);
}

bool TInt::Load(const TableData::Row& row) {
    const std::string* cell = FindCell(row, name);
    if (cell == nullptr) {
        return false;
    }
    if (!form.Culture().TryParseInt32(*cell, value)) {
        LogRejected(name, "is not integer value");
        return false;
    }
    return true;
}
