#include "platform/text/ParseDecimal.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace wr {

namespace {

// strtod reads more than from_chars does (leading spaces, '+', "inf", hexadecimal), so only a
// text made of the characters of a plain decimal number reaches it.
bool LooksDecimal(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const char first = text.front();
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) {
        return false;
    }
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
            return false;
        }
    }
    return true;
}

// The game never calls setlocale, so strtod reads '.' as the decimal point (the C locale).
template <typename T, typename Convert>
DecimalParse ParseByStrtod(std::string_view text, T& value, Convert convert) {
    if (!LooksDecimal(text)) {
        return DecimalParse::NotNumber;
    }
    // Numbers in tables are short: they fit a stack copy; a longer one takes a heap copy.
    char local[96];
    std::string heap;
    const char* begin = local;
    if (text.size() < sizeof(local)) {
        std::memcpy(local, text.data(), text.size());
        local[text.size()] = '\0';
    } else {
        heap.assign(text);
        begin = heap.c_str();
    }
    char* end = nullptr;
    errno = 0;
    const T parsed = convert(begin, &end);
    if (end != begin + text.size()) {
        return DecimalParse::NotNumber;
    }
    if (errno == ERANGE) {
        return DecimalParse::OutOfRange;
    }
    value = parsed;
    return DecimalParse::Ok;
}

#if defined(__cpp_lib_to_chars)
template <typename T>
DecimalParse ParseByFromChars(std::string_view text, T& value) {
    if (!LooksDecimal(text)) {
        return DecimalParse::NotNumber;
    }
    T parsed{};
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, parsed);
    if (ec == std::errc::invalid_argument || ptr != last) {
        return DecimalParse::NotNumber;
    }
    if (ec == std::errc::result_out_of_range) {
        return DecimalParse::OutOfRange;
    }
    value = parsed;
    return DecimalParse::Ok;
}
#endif

}  // namespace

namespace detail {

DecimalParse ParseDecimalByStrtod(std::string_view text, double& value) {
    return ParseByStrtod(text, value,
                         [](const char* s, char** end) { return std::strtod(s, end); });
}

DecimalParse ParseDecimalByStrtod(std::string_view text, float& value) {
    return ParseByStrtod(text, value,
                         [](const char* s, char** end) { return std::strtof(s, end); });
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)
DecimalParse ParseDecimal(std::string_view text, double& value) {
    return ParseByFromChars(text, value);
}
DecimalParse ParseDecimal(std::string_view text, float& value) {
    return ParseByFromChars(text, value);
}
#else
DecimalParse ParseDecimal(std::string_view text, double& value) {
    return detail::ParseDecimalByStrtod(text, value);
}
DecimalParse ParseDecimal(std::string_view text, float& value) {
    return detail::ParseDecimalByStrtod(text, value);
}
#endif

}  // namespace wr
