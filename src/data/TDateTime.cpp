/*
 * A date and time column that adds itself to its form when constructed and leaves the parsing of
 * cells to that form's culture.
 */
#include "data/TDateTime.h"

#include "data/DataForm.h"

TDateTime::TDateTime(std::string_view name, DataForm& dataForm) : IValue(name), form(dataForm) {
    dataForm.AddValue(this);
}

TDateTime::TDateTime(std::string_view name, DataForm& dataForm, const wr::DateTime& fallback)
    : IValue(name, true), initial(fallback), value(fallback), form(dataForm) {
    dataForm.AddValue(this);
}

bool TDateTime::Read(std::string_view cell) {
    return form.Culture().TryParseDateTime(cell, value);
}
