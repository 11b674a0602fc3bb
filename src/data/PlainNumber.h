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

// Inline: these run for every numeric cell of every table.
namespace plain_number_detail {

struct PlainDigits {
    bool negative = false;
    std::uint64_t mantissa = 0;
    int digits = 0;          // significant and leading digits together
    int fractionDigits = 0;  // after the point
};

// -?d+ or, when `decimal`, -?d+(.d+)? with at most 18 digits in all. The digits are counted
// once at the end rather than at each one: past 19 the mantissa wraps, but such a text is
// refused anyway.
inline bool Scan(std::string_view text, PlainNumber::Symbols symbols, bool decimal,
                 PlainDigits& out) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && *p == '-') {
        if (!symbols.minus) {
            return false;
        }
        out.negative = true;
        ++p;
    }
    const auto digit = [](char c) {
        return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
    };
    std::uint64_t mantissa = 0;
    const char* const integerStart = p;
    for (; p != end && digit(*p) <= 9; ++p) {
        mantissa = mantissa * 10 + digit(*p);
    }
    std::size_t digits = static_cast<std::size_t>(p - integerStart);
    if (digits == 0) {
        return false;
    }
    std::size_t fractionDigits = 0;
    if (p != end) {
        if (!decimal || !symbols.point || *p != '.') {
            return false;
        }
        const char* const fractionStart = ++p;
        for (; p != end; ++p) {
            if (digit(*p) > 9) {
                return false;
            }
            mantissa = mantissa * 10 + digit(*p);
        }
        fractionDigits = static_cast<std::size_t>(end - fractionStart);
        if (fractionDigits == 0) {
            return false;
        }
        digits += fractionDigits;
    }
    if (digits > 18) {
        return false;
    }
    out.mantissa = mantissa;
    out.digits = static_cast<int>(digits);
    out.fractionDigits = static_cast<int>(fractionDigits);
    return true;
}

template <class T>
inline bool TryDecimal(std::string_view text, PlainNumber::Symbols symbols, T& value,
                       std::uint64_t exactMantissa, int exactPowers) {
    PlainDigits d;
    if (!Scan(text, symbols, true, d) || d.mantissa >= exactMantissa ||
        d.fractionDigits > exactPowers) {
        return false;
    }
    // Powers of ten up to 10^22, each exact in both types up to the bound the caller passes.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const T magnitude = static_cast<T>(d.mantissa) / static_cast<T>(kPowers[d.fractionDigits]);
    value = d.negative ? -magnitude : magnitude;
    return true;
}

}  // namespace plain_number_detail

inline bool PlainNumber::TryInt32(std::string_view text, Symbols symbols, int32_t& value) {
    plain_number_detail::PlainDigits d;
    if (!plain_number_detail::Scan(text, symbols, false, d) || d.digits > 9) {
        return false;
    }
    const auto magnitude = static_cast<int32_t>(d.mantissa);
    value = d.negative ? -magnitude : magnitude;
    return true;
}

inline bool PlainNumber::TryFloat(std::string_view text, Symbols symbols, float& value) {
    // 2^24 and 10^10 are the bounds a float holds exactly.
    return plain_number_detail::TryDecimal(text, symbols, value, std::uint64_t{1} << 24, 10);
}

inline bool PlainNumber::TryDouble(std::string_view text, Symbols symbols, double& value) {
    // 2^53 and 10^22 are the bounds a double holds exactly.
    return plain_number_detail::TryDecimal(text, symbols, value, std::uint64_t{1} << 53, 22);
}
