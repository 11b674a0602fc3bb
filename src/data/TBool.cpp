/*
 * A bool column that adds itself to its form when constructed and parses cells by the rules of
 * that form's culture.
 */
#include "data/TBool.h"

#include "data/DataForm.h"

TBool::TBool(std::string_view name, DataForm& dataForm) : IValue(name), form(dataForm) {
    dataForm.AddValue(this);
}

TBool::TBool(std::string_view name, DataForm& dataForm, bool fallback)
    : IValue(name, true), initial(fallback), value(fallback), form(dataForm) {
    dataForm.AddValue(this);
}

bool TBool::Read(std::string_view cell) {
    return form.Culture().TryParseBool(cell, value);
}
