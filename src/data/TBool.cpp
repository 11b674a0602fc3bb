#include "data/TBool.h"

#include "data/DataForm.h"

TBool::TBool(const char* name_, DataForm& dataForm) : name(name_), form(dataForm) {
    dataForm.AddValue(this);
}

bool TBool::Read(std::string_view cell) {
    return form.Culture().TryParseBool(cell, value);
}
