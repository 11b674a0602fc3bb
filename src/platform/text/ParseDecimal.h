#pragma once

#include <string_view>

namespace wr {

enum class DecimalParse { Ok, NotNumber, OutOfRange };

// Reads a plain decimal number ("-12.5", "3e-4") in the whole text: no white space, no '+' in
// front, no "inf", "nan" or hexadecimal. `value` changes only on Ok. OutOfRange means a number
// too large (or too small to be told from zero) for the type.
DecimalParse ParseDecimal(std::string_view text, double& value);
DecimalParse ParseDecimal(std::string_view text, float& value);

namespace detail {
// The reader for a standard library without floating-point std::from_chars (the browser
// build's): strtod on a NUL-terminated copy. Public so that native tests can hold it to the
// same cases as the library's reader.
DecimalParse ParseDecimalByStrtod(std::string_view text, double& value);
DecimalParse ParseDecimalByStrtod(std::string_view text, float& value);
}  // namespace detail

}  // namespace wr
