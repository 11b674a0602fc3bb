#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"

namespace wr {

// The symbols with which numbers, booleans and dates are written in one culture, and the
// readers that follow them. Tables shipped with the game are read under Invariant(); the
// device's own culture is only for text a person typed.
class Culture {
public:
    enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

    Culture(std::string name, std::string decimalSeparator, std::string groupSeparator,
            DateOrder dateOrder, std::string dateSeparator, std::string positiveSign = "+",
            std::string negativeSign = "-");

    // Point as decimal separator, comma as group separator, month/day/year dates.
    static const Culture& Invariant();
    // A locale name as the environment writes it ("ko_KR.UTF-8", "de_DE@euro", "C") or as a
    // tag ("de-DE"). Unknown languages keep the invariant symbols under their own name.
    static Culture FromLocaleName(std::string_view localeName);
    // The culture for numbers: LC_ALL, then LC_NUMERIC, then LANG.
    static Culture System();
    // The culture for the language of texts: LC_ALL, then LC_MESSAGES, then LANG.
    static Culture SystemUi();

    const std::string& Name() const { return name_; }
    // The language part of the name in lower case ("ko" for "ko-KR"); empty for the invariant.
    std::string Language() const;
    const std::string& DecimalSeparator() const { return decimalSeparator_; }
    const std::string& GroupSeparator() const { return groupSeparator_; }
    const std::string& PositiveSign() const { return positiveSign_; }
    const std::string& NegativeSign() const { return negativeSign_; }
    DateOrder Order() const { return dateOrder_; }
    const std::string& DateSeparator() const { return dateSeparator_; }

    // Each reader takes the whole text and returns false, leaving `value` unchanged, when the
    // text is not exactly one value of its kind. White space is U+0009 to U+000D and space.

    // [ws][sign]digits[ws] within the 32-bit signed range.
    bool TryParseInt32(std::string_view text, int32_t& value) const;
    // [ws][sign]digits[groups][decimal separator digits][e[sign]digits][ws]. A group separator
    // must be followed by exactly three digits, so a misplaced decimal point (1.5 under a
    // comma culture) is rejected rather than read as 15. Values beyond the type's range fail.
    bool TryParseDouble(std::string_view text, double& value) const;
    bool TryParseFloat(std::string_view text, float& value) const;
    // true or false in any letter case, surrounded by optional white space.
    bool TryParseBool(std::string_view text, bool& value) const;
    // A date in the culture's order with its separator or as year-month-day, a time
    // (H:mm or H:mm:ss), or a date followed by a time (after white space, or 'T' for the
    // year-month-day form). A time alone gets the zero date.
    bool TryParseDateTime(std::string_view text, DateTime& value) const;

    static bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

private:
    // The canonical "-123.45e-6" spelling of a decimal text, or false.
    bool NormalizeDecimal(std::string_view text, std::string& out) const;

    std::string name_;
    std::string decimalSeparator_;
    std::string groupSeparator_;
    DateOrder dateOrder_;
    std::string dateSeparator_;
    std::string positiveSign_;
    std::string negativeSign_;
};

}  // namespace wr
