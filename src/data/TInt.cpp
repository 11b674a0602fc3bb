/*
 * An integer column that adds itself to its form when constructed.
 */
#include "data/TInt.h"

#include "data/DataForm.h"
#include "data/PlainNumber.h"

TInt::TInt(std::string_view name, DataForm& dataForm) : IValue(name), form(dataForm) {
    dataForm.AddValue(this);
}

TInt::TInt(std::string_view name, DataForm& dataForm, int32_t fallback)
    : IValue(name, true), initial(fallback), value(fallback), form(dataForm) {
    dataForm.AddValue(this);
}

bool TInt::Read(std::string_view cell) {
    // A cell is rejected only when both the plain reader and the culture's parser fail.
    return PlainNumber::TryInt32(cell, form.Symbols(), value) ||
           form.Culture().TryParseInt32(cell, value);
}
