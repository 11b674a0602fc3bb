/*
 * A text column that adds itself to its form when constructed.
 */
#include "data/TString.h"

#include "data/DataForm.h"

TString::TString(std::string_view name, DataForm& dataForm) : IValue(name) {
    dataForm.AddValue(this);
}

TString::TString(std::string_view name, DataForm& dataForm, std::string_view fallback)
    : IValue(name, true), initial(fallback), value(fallback) {
    dataForm.AddValue(this);
}

// Any text is accepted, even an empty cell, so no cell is rejected.
bool TString::Read(std::string_view cell) {
    value = cell;
    return true;
}
