#include "data/TFloat.h"

#include "data/DataForm.h"
#include "data/PlainNumber.h"

TFloat::TFloat(const char* name_, DataForm& dataForm) : name(name_), form(dataForm) {
    dataForm.AddValue(this);
}

bool TFloat::Read(std::string_view cell) {
    return PlainNumber::TryFloat(cell, form.Culture(), value) ||
           form.Culture().TryParseFloat(cell, value);
}
