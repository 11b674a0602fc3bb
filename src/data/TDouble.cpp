/*
 * A double column that adds itself to its form when constructed.
 */
#include "data/TDouble.h"

#include "data/DataForm.h"
#include "data/PlainNumber.h"

TDouble::TDouble(std::string_view name, DataForm& dataForm) : IValue(name), form(dataForm) {
    dataForm.AddValue(this);
}

TDouble::TDouble(std::string_view name, DataForm& dataForm, double fallback)
    : IValue(name, true), initial(fallback), value(fallback), form(dataForm) {
    dataForm.AddValue(this);
}

bool TDouble::Read(std::string_view cell) {
    // The culture's parser runs only for cells the plain number reader turns down.
    return PlainNumber::TryDouble(cell, form.Symbols(), value) ||
           form.Culture().TryParseDouble(cell, value);
}
