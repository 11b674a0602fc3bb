#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

namespace wr {

enum class IntegerParse { Ok, NotInteger, OutOfRange };

// The one reader of plain decimal integers (stored values, record text, file fields, and the
// digits inside culture-aware numbers and dates). The whole text must be an optional '-' (for
// signed types only) followed by ASCII digits: no '+', no white space, no separators, so a
// value that would not survive being written back the same way is never accepted. `value`
// changes only on Ok; OutOfRange means the text is an integer the type cannot hold.
template <std::integral T>
requires(!std::same_as<T, bool>) IntegerParse ParseInteger(std::string_view text, T& value) {
    T parsed{};
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, parsed);
    if (text.empty() || ptr != last || ec == std::errc::invalid_argument) {
        return IntegerParse::NotInteger;
    }
    if (ec == std::errc::result_out_of_range) {
        return IntegerParse::OutOfRange;
    }
    value = parsed;
    return IntegerParse::Ok;
}

template <std::integral T>
requires(!std::same_as<T, bool>) std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    if (ParseInteger(text, value) != IntegerParse::Ok) {
        return std::nullopt;
    }
    return value;
}

}  // namespace wr
