#include "data/PlainNumber.h"

namespace {

struct Digits {
    bool negative = false;
    std::uint64_t mantissa = 0;
    int digits = 0;          // significant and leading digits together
    int fractionDigits = 0;  // after the point
};

// -?d+ or, when `decimal`, -?d+(.d+)? with at most 18 digits in all.
bool Scan(std::string_view text, PlainNumber::Symbols symbols, bool decimal, Digits& out) {
    std::size_t i = 0;
    if (!text.empty() && text[0] == '-') {
        if (!symbols.minus) {
            return false;
        }
        out.negative = true;
        i = 1;
    }
    const std::size_t integerStart = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        out.mantissa = out.mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (++out.digits > 18) {
            return false;
        }
    }
    if (i == integerStart) {
        return false;
    }
    if (i < text.size() && decimal && text[i] == '.' && symbols.point) {
        const std::size_t fractionStart = ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            out.mantissa = out.mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
            ++out.fractionDigits;
            if (++out.digits > 18) {
                return false;
            }
        }
        if (i == fractionStart) {
            return false;
        }
    }
    return i == text.size();
}

template <class T>
bool TryDecimal(std::string_view text, PlainNumber::Symbols symbols, T& value,
                std::uint64_t exactMantissa, int exactPowers) {
    Digits d;
    if (!Scan(text, symbols, true, d) || d.mantissa >= exactMantissa ||
        d.fractionDigits > exactPowers) {
        return false;
    }
    T power = 1;
    for (int k = 0; k < d.fractionDigits; ++k) {
        power *= 10;
    }
    const T magnitude = static_cast<T>(d.mantissa) / power;
    value = d.negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

PlainNumber::Symbols PlainNumber::Of(const wr::Culture& culture) {
    return {culture.NegativeSign() == "-", culture.DecimalSeparator() == "."};
}

bool PlainNumber::TryInt32(std::string_view text, Symbols symbols, int32_t& value) {
    Digits d;
    if (!Scan(text, symbols, false, d) || d.digits > 9) {
        return false;
    }
    const auto magnitude = static_cast<int32_t>(d.mantissa);
    value = d.negative ? -magnitude : magnitude;
    return true;
}

bool PlainNumber::TryFloat(std::string_view text, Symbols symbols, float& value) {
    // 2^24 and 10^10 are the bounds a float holds exactly.
    return TryDecimal(text, symbols, value, std::uint64_t{1} << 24, 10);
}

bool PlainNumber::TryDouble(std::string_view text, Symbols symbols, double& value) {
    // 2^53 and 10^22 are the bounds a double holds exactly.
    return TryDecimal(text, symbols, value, std::uint64_t{1} << 53, 22);
}
