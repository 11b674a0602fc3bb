/*
 * Turns locale names into sets of number and date symbols and reads text under them. A culture is
 * looked up in a fixed table by its language, the name coming from the caller or from the first
 * environment variable that is set, and the invariant symbols are the fallback. The readers start
 * from a view with the outer white space cut off. Decimals are first rewritten into one canonical
 * spelling, so the number parser never meets a culture's own symbols. Dates are split into fields,
 * placed according to the field order and checked against the calendar last.
 */
#include "platform/text/Culture.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>

#include "platform/text/ParseDecimal.h"
#include "platform/text/ParseInteger.h"
#include "platform/text/TextSplitter.h"

namespace wr {

namespace {

// U+00A0 in UTF-8. It is two bytes long, which is why separators are matched as string prefixes
// and not as single characters.
constexpr const char* kNoBreakSpace = "\xC2\xA0";

struct KnownLanguage {
    const char* language;
    const char* decimalSeparator;
    const char* groupSeparator;
    Culture::DateOrder order;
    const char* dateSeparator;
};

// Enough cultures to read what people in the game's markets type; anything else falls back to
// the invariant symbols.
constexpr KnownLanguage kLanguages[] = {
    {"ko", ".", ",", Culture::DateOrder::YearMonthDay, "-"},
    {"ja", ".", ",", Culture::DateOrder::YearMonthDay, "/"},
    {"zh", ".", ",", Culture::DateOrder::YearMonthDay, "/"},
    {"en", ".", ",", Culture::DateOrder::MonthDayYear, "/"},
    {"de", ",", ".", Culture::DateOrder::DayMonthYear, "."},
    {"es", ",", ".", Culture::DateOrder::DayMonthYear, "/"},
    {"it", ",", ".", Culture::DateOrder::DayMonthYear, "/"},
    {"pt", ",", ".", Culture::DateOrder::DayMonthYear, "/"},
    {"nl", ",", ".", Culture::DateOrder::DayMonthYear, "-"},
    {"tr", ",", ".", Culture::DateOrder::DayMonthYear, "."},
    {"fr", ",", kNoBreakSpace, Culture::DateOrder::DayMonthYear, "/"},
    {"ru", ",", kNoBreakSpace, Culture::DateOrder::DayMonthYear, "."},
    {"pl", ",", kNoBreakSpace, Culture::DateOrder::DayMonthYear, "."},
    {"sv", ",", kNoBreakSpace, Culture::DateOrder::YearMonthDay, "-"},
};

std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && Culture::IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Culture::IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Removes `prefix` from the front of `text` and tells whether it was there. An empty prefix counts
// as absent: otherwise a culture with an empty negative sign would read every number as negative.
bool ConsumePrefix(std::string_view& text, std::string_view prefix) {
    if (prefix.empty() || text.substr(0, prefix.size()) != prefix) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// Changes A to Z only and leaves all other bytes alone, so UTF-8 sequences pass through intact and
// the process locale has no influence.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// One unsigned field of 1 to maxDigits digits.
bool ReadField(std::string_view text, int maxDigits, int32_t& value) {
    uint32_t digits = 0;
    if (text.size() > static_cast<size_t>(maxDigits) ||
        ParseInteger(text, digits) != IntegerParse::Ok) {
        return false;
    }
    value = static_cast<int32_t>(digits);
    return true;
}

// Reads H:mm or H:mm:ss. The hour may have one digit, minutes and seconds need two: "7:05" gives
// 7, 5, 0, while "7:5" fails. Ranges are left to DateTime::IsValid, so "25:00" still passes here.
// A failure can leave `out` half filled, so callers hand in a scratch value.
bool ReadTime(std::string_view text, DateTime& out) {
    std::string_view parts[3];
    const size_t count = TextSplitter::SplitInto(text, ":", parts);
    if (count < 2 || count > 3) {
        return false;
    }
    // A missing seconds field becomes "00" so that it passes the same two-digit check as a typed
    // one.
    if (count == 2) {
        parts[2] = "00";
    }
    return ReadField(parts[0], 2, out.hour) && parts[1].size() == 2 &&
           ReadField(parts[1], 2, out.minute) && parts[2].size() == 2 &&
           ReadField(parts[2], 2, out.second);
}

}  // namespace

Culture::Culture(std::string name, std::string decimalSeparator, std::string groupSeparator,
                 DateOrder dateOrder, std::string dateSeparator, std::string positiveSign,
                 std::string negativeSign)
    : name_(std::move(name)),
      decimalSeparator_(std::move(decimalSeparator)),
      groupSeparator_(std::move(groupSeparator)),
      dateOrder_(dateOrder),
      dateSeparator_(std::move(dateSeparator)),
      positiveSign_(std::move(positiveSign)),
      negativeSign_(std::move(negativeSign)) {}

const Culture& Culture::Invariant() {
    static const Culture invariant("", ".", ",", DateOrder::MonthDayYear, "/");
    return invariant;
}

// The encoding and modifier are cut off first, then language and region are split: "de_DE@euro"
// becomes "de_DE", then language "de" and name "de-DE". Only the language selects the table row;
// the region matters for the date order of English alone.
Culture Culture::FromLocaleName(std::string_view localeName) {
    std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") {
        return Invariant();
    }
    size_t cut = base.find_first_of("_-");
    std::string language = LowerAscii(base.substr(0, cut));
    std::string name = language;
    if (cut != std::string_view::npos) {
        std::string region(base.substr(cut + 1));
        for (char& c : region) {
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which bytes above 0x7F are where char is signed.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        name += "-" + region;
    }
    for (const KnownLanguage& known : kLanguages) {
        if (language == known.language) {
            DateOrder order = known.order;
            // English outside the United States writes the day first.
            if (language == "en" && !name.ends_with("-US") && name != "en") {
                order = DateOrder::DayMonthYear;
            }
            return Culture(name, known.decimalSeparator, known.groupSeparator, order,
                           known.dateSeparator);
        }
    }
    const Culture& inv = Invariant();
    return Culture(name, inv.decimalSeparator_, inv.groupSeparator_, inv.dateOrder_,
                   inv.dateSeparator_);
}

namespace {
// The first variable that is set and not empty decides, even if its language is not in the table;
// later ones are then not consulted. An empty variable counts as unset.
Culture FromEnvironment(std::initializer_list<const char*> variables) {
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return Culture::FromLocaleName(value);
        }
    }
    return Culture::Invariant();
}
}  // namespace

Culture Culture::System() {
    return FromEnvironment({"LC_ALL", "LC_NUMERIC", "LANG"});
}

Culture Culture::SystemUi() {
    return FromEnvironment({"LC_ALL", "LC_MESSAGES", "LANG"});
}

std::string Culture::Language() const {
    return name_.substr(0, name_.find('-'));
}

bool Culture::TryParseInt32(std::string_view text, int32_t& value) const {
    std::string_view rest = TrimWhiteSpace(text);
    bool negative = false;
    if (ConsumePrefix(rest, negativeSign_)) {
        negative = true;
    } else {
        ConsumePrefix(rest, positiveSign_);
    }
    // The digits alone, unsigned, so that the culture's own signs are the only ones allowed.
    uint32_t magnitude = 0;
    if (ParseInteger(rest, magnitude) != IntegerParse::Ok) {
        return false;
    }
    // The negative range reaches one further than the positive one: "-2147483648" is accepted,
    // "2147483648" is not. The negation below goes through 64 bits because that magnitude does not
    // fit a positive int32_t.
    const uint32_t limit = negative ? 2147483648u : 2147483647u;
    if (magnitude > limit) {
        return false;
    }
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                     : static_cast<int32_t>(magnitude);
    return true;
}

// Walks once over the text, copying digits and replacing symbols: under "de", "-1.234,5" becomes
// "-1234.5". Group separators and plus signs are dropped. After a failure `out` may hold a partial
// spelling, so it must be used only when the result is true.
bool Culture::NormalizeDecimal(std::string_view text, std::string& out) const {
    std::string_view rest = TrimWhiteSpace(text);
    out.clear();
    if (ConsumePrefix(rest, negativeSign_)) {
        out += '-';
    } else {
        ConsumePrefix(rest, positiveSign_);
    }
    // Integer part, with optional groups of exactly three digits.
    size_t groupLength = 0;
    bool grouped = false;
    size_t integerDigits = 0;
    while (!rest.empty()) {
        if (IsDigit(rest.front())) {
            out += rest.front();
            rest.remove_prefix(1);
            ++groupLength;
            ++integerDigits;
            continue;
        }
        // Tested before the group separator, so a symbol that serves as both is read as the
        // decimal separator.
        if (rest.starts_with(decimalSeparator_)) {
            break;
        }
        if (!groupSeparator_.empty() && rest.starts_with(groupSeparator_)) {
            // The first group may have one to three digits, each later one exactly three. Under
            // "en", "1234,567" fails because four digits precede the first separator, and ",123"
            // fails because none do.
            if (groupLength == 0 || (grouped && groupLength != 3) ||
                (!grouped && groupLength > 3)) {
                return false;
            }
            grouped = true;
            groupLength = 0;
            rest.remove_prefix(groupSeparator_.size());
            continue;
        }
        break;
    }
    // The last group has no separator after it to trigger the check in the loop, so it is checked
    // here. This is what refuses "1.5" under "de": the group after the point has one digit.
    if (grouped && groupLength != 3) {
        return false;
    }
    size_t fractionDigits = 0;
    if (ConsumePrefix(rest, decimalSeparator_)) {
        out += '.';
        while (!rest.empty() && IsDigit(rest.front())) {
            out += rest.front();
            rest.remove_prefix(1);
            ++fractionDigits;
        }
    }
    // One digit on either side of the separator is enough: ".5" and "5." pass this check, a lone
    // "." or sign does not.
    if (integerDigits + fractionDigits == 0) {
        return false;
    }
    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        rest.remove_prefix(1);
        out += 'e';
        if (ConsumePrefix(rest, negativeSign_)) {
            out += '-';
        } else {
            ConsumePrefix(rest, positiveSign_);
        }
        size_t exponentDigits = 0;
        while (!rest.empty() && IsDigit(rest.front())) {
            out += rest.front();
            rest.remove_prefix(1);
            ++exponentDigits;
        }
        // An exponent mark needs at least one digit after it, so "1e" and "1e-" are refused.
        if (exponentDigits == 0) {
            return false;
        }
    }
    // Whatever is left over, such as a unit or a group separator in the fraction, makes the whole
    // text invalid.
    return rest.empty();
}

bool Culture::TryParseDouble(std::string_view text, double& value) const {
    std::string canonical;
    if (!NormalizeDecimal(text, canonical)) {
        return false;
    }
    return ParseDecimal(canonical, value) == DecimalParse::Ok;
}

// Parses straight to float, so a value such as 1e39 is measured against float's range although a
// double could hold it.
bool Culture::TryParseFloat(std::string_view text, float& value) const {
    std::string canonical;
    if (!NormalizeDecimal(text, canonical)) {
        return false;
    }
    return ParseDecimal(canonical, value) == DecimalParse::Ok;
}

bool Culture::TryParseBool(std::string_view text, bool& value) const {
    std::string lowered = LowerAscii(TrimWhiteSpace(text));
    if (lowered == "true") {
        value = true;
        return true;
    }
    if (lowered == "false") {
        value = false;
        return true;
    }
    return false;
}

bool Culture::TryParseDateTime(std::string_view text, DateTime& value) const {
    std::string_view rest = TrimWhiteSpace(text);
    if (rest.empty()) {
        return false;
    }
    // Fields are collected here and copied to `value` only after the final check. The defaults
    // supply the date when only a time is given, and midnight when only a date is.
    DateTime parsed;
    std::string_view datePart = rest;
    std::string_view timePart;
    size_t gap = rest.find_first_of(" \t");
    size_t isoT = rest.find('T');
    // White space is looked for before 'T'. As the outer white space is already gone, something
    // always follows the gap, so the time part cannot be empty in this branch.
    if (gap != std::string_view::npos) {
        datePart = rest.substr(0, gap);
        timePart = TrimWhiteSpace(rest.substr(gap));
    } else if (isoT != std::string_view::npos) {
        datePart = rest.substr(0, isoT);
        timePart = rest.substr(isoT + 1);
        // The 'T' form is accepted only with a dashed date and a time behind it. An empty time
        // must be refused here, since further down it would mean that no time was given.
        if (datePart.find('-') == std::string_view::npos || timePart.empty()) {
            return false;
        }
    }
    if (timePart.empty() && datePart.find(':') != std::string_view::npos) {
        if (!ReadTime(datePart, parsed)) {
            return false;
        }
    } else {
        std::string_view parts[3];
        // The dashed form is tried first in every culture. A text such as "05-03-2024" is not
        // taken as year first, because its first part has two characters; it is split again with
        // the culture's separator.
        bool iso = TextSplitter::SplitInto(datePart, "-", parts) == 3 && parts[0].size() == 4;
        if (!iso && TextSplitter::SplitInto(datePart, dateSeparator_, parts) != 3) {
            return false;
        }
        // A four-character first part can only be a year, so "2024.03.05" under "de" is read year
        // first despite that culture's day-first order.
        DateOrder order = (iso || parts[0].size() == 4) ? DateOrder::YearMonthDay : dateOrder_;
        int32_t* fields[3] = {};
        switch (order) {
            case DateOrder::YearMonthDay:
                fields[0] = &parsed.year;
                fields[1] = &parsed.month;
                fields[2] = &parsed.day;
                break;
            case DateOrder::MonthDayYear:
                fields[0] = &parsed.month;
                fields[1] = &parsed.day;
                fields[2] = &parsed.year;
                break;
            case DateOrder::DayMonthYear:
                fields[0] = &parsed.day;
                fields[1] = &parsed.month;
                fields[2] = &parsed.year;
                break;
        }
        for (int i = 0; i < 3; ++i) {
            // The pointer tells which part is the year. Years need exactly four digits, so "24" is
            // never guessed to be 2024; months and days may have one or two.
            bool isYear = fields[i] == &parsed.year;
            if (!ReadField(parts[i], isYear ? 4 : 2, *fields[i]) ||
                (isYear && parts[i].size() != 4)) {
                return false;
            }
        }
        if (!timePart.empty() && !ReadTime(timePart, parsed)) {
            return false;
        }
    }
    // Rejects what has the right shape but does not exist, such as 30 February or hour 24.
    if (!parsed.IsValid()) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace wr
