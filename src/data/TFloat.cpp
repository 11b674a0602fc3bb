/*
 * A float column that adds itself to its form when constructed.
 */
#include "data/TFloat.h"

#include "data/DataForm.h"
#include "data/PlainNumber.h"

TFloat::TFloat(std::string_view name, DataForm& dataForm) : IValue(name), form(dataForm) {
    dataForm.AddValue(this);
}

TFloat::TFloat(std::string_view name, DataForm& dataForm, float fallback)
    : IValue(name, true), initial(fallback), value(fallback), form(dataForm) {
    dataForm.AddValue(this);
}

bool TFloat::Read(std::string_view cell) {
    // The culture's parser is tried only after the plain number reader returns false.
    return PlainNumber::TryFloat(cell, form.Symbols(), value) ||
           form.Culture().TryParseFloat(cell, value);
}
