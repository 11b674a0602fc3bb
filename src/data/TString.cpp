#include "data/TString.h"

#include "data/DataForm.h"

TString::TString(const char* name_, DataForm& dataForm) : name(name_), form(dataForm) {
    dataForm.AddValue(this);
}

bool TString::Read(std::string_view cell) {
    value = cell;
    return true;
}
