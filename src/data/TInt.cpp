#include "data/TInt.h"

#include "data/DataForm.h"
#include "data/PlainNumber.h"

TInt::TInt(const char* name_, DataForm& dataForm) : name(name_), form(dataForm) {
    dataForm.AddValue(this);
}

bool TInt::Read(std::string_view cell) {
    return PlainNumber::TryInt32(cell, form.Culture(), value) ||
           form.Culture().TryParseInt32(cell, value);
}
