#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text/Culture.h"

// The quick reading of the cells nearly every table holds: an optional minus, digits, and for
// the decimal kinds an optional point with digits, nothing else. Each function gives exactly
// what the culture's reader gives for such a cell, and returns false, touching nothing, for
// every other text (white space, signs, groups, exponents, long digit runs, another culture's
// symbols), which then goes to the culture's reader. Decimals take the exact path only: digits
// that fit the type's mantissa over a power of ten the type holds exactly, one correctly
// rounded division.
class PlainNumber {
public:
    // Which of the plain spellings mean the same in a culture: a leading '-' as the minus, a
    // '.' as the decimal separator. Found once per form rather than once per cell.
    struct Symbols {
        bool minus = false;
        bool point = false;
    };
    static Symbols Of(const wr::Culture& culture);

    static bool TryInt32(std::string_view text, Symbols symbols, int32_t& value);
    static bool TryFloat(std::string_view text, Symbols symbols, float& value);
    static bool TryDouble(std::string_view text, Symbols symbols, double& value);
};
