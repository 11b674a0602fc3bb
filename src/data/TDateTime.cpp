#include "data/TDateTime.h"

#include "data/DataForm.h"

TDateTime::TDateTime(const char* name_, DataForm& dataForm) : name(name_), form(dataForm) {
    dataForm.AddValue(this);
}

bool TDateTime::Read(std::string_view cell) {
    return form.Culture().TryParseDateTime(cell, value);
}
