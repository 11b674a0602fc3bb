#pragma once

#include <cstddef>

namespace wr {

// Writes the shortest text that reads back as the same number ("1.2", "0.05", "1e+10") into
// [first, last) without allocating; returns the end of what it wrote, or nullptr when the
// buffer is too small. Nothing is NUL-terminated.
char* FormatDecimal(char* first, char* last, float value);
char* FormatDecimal(char* first, char* last, double value);

namespace detail {
// The writer for a standard library without floating-point std::to_chars (the browser build's):
// snprintf with a growing precision until the text reads back exactly.
char* FormatDecimalBySnprintf(char* first, char* last, float value);
char* FormatDecimalBySnprintf(char* first, char* last, double value);
}  // namespace detail

}  // namespace wr
