#include "data/TDouble.h"

#include "data/DataForm.h"
#include "data/PlainNumber.h"

TDouble::TDouble(const char* name_, DataForm& dataForm) : name(name_), form(dataForm) {
    dataForm.AddValue(this);
}

bool TDouble::Read(std::string_view cell) {
    return PlainNumber::TryDouble(cell, form.Culture(), value) ||
           form.Culture().TryParseDouble(cell, value);
}
