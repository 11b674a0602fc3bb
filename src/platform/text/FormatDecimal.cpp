/*
 * Writes a float or double as short decimal text into the caller's buffer and returns the end of
 * what was written, or null when it does not fit. No terminating zero is added, so the returned
 * pointer is the only mark of the length. The standard to_chars is used where the library has it
 * for floating point, otherwise a search built on snprintf.
 */
#include "platform/text/FormatDecimal.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace wr {

namespace detail {

// The game never calls setlocale, so snprintf and strtof use '.' (the C locale). Like
// to_chars: the fewest significant digits that read back exactly, then fixed or scientific,
// whichever is shorter (fixed on a tie).
template <typename T>
char* FormatBySnprintf(char* first, char* last, T value) {
    const double wide = static_cast<double>(value);
    // 9 and 17 significant digits are enough for any float or double to read back exactly, so for
    // finite values the loop ends at a match.
    constexpr int kMostDigits = std::is_same_v<T, float> ? 9 : 17;
    char scientific[40];
    int digits = 1;
    for (; digits <= kMostDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, wide);
        const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(scientific, nullptr))
                                                : static_cast<T>(std::strtod(scientific, nullptr));
        if (back == value) {
            break;
        }
    }
    const char* mark = std::strchr(scientific, 'e');
    // NaN never equals itself and runs through the whole loop, but its text has no exponent, so
    // `digits` is not used for it.
    if (mark == nullptr) {  // inf or nan
        const std::size_t length = std::strlen(scientific);
        if (length > static_cast<std::size_t>(last - first)) {
            return nullptr;
        }
        std::memcpy(first, scientific, length);
        return first + length;
    }
    const int exponent = std::atoi(mark + 1);
    char fixed[400];  // the largest double written out in full
    // For 1234.5 the scientific text is "1.2345e+03": 5 digits and exponent 3 leave 1 decimal, and
    // "1234.5" wins with 6 characters against 10. For 100000, "1e+05" is shorter and wins.
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    const int fixedLength = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, wide);
    const int scientificLength = static_cast<int>(std::strlen(scientific));
    const bool useFixed = fixedLength > 0 && fixedLength < static_cast<int>(sizeof fixed) &&
                          fixedLength <= scientificLength;
    const char* text = useFixed ? fixed : scientific;
    const int length = useFixed ? fixedLength : scientificLength;
    if (length > last - first) {
        return nullptr;
    }
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return first + length;
}

char* FormatDecimalBySnprintf(char* first, char* last, float value) {
    return FormatBySnprintf(first, last, value);
}

char* FormatDecimalBySnprintf(char* first, char* last, double value) {
    return FormatBySnprintf(first, last, value);
}

}  // namespace detail

namespace {

template <typename T>
char* Format(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
    const auto [ptr, ec] = std::to_chars(first, last, value);
    return ec == std::errc() ? ptr : nullptr;
#else
    return detail::FormatDecimalBySnprintf(first, last, value);
#endif
}

}  // namespace

char* FormatDecimal(char* first, char* last, float value) {
    return Format(first, last, value);
}

char* FormatDecimal(char* first, char* last, double value) {
    return Format(first, last, value);
}

}  // namespace wr
