/*
 * Checks how Culture reads numbers, booleans and dates from text, and how it is chosen from a
 * locale name or the environment. Most reader tests run tables of texts through the invariant
 * culture, the German one or both, since the two swap the decimal and group separators. Each
 * reader returns whether it accepted the text and leaves the caller's value untouched when it did
 * not. ScopedEnv lets the environment test change process-wide variables and puts them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/text/Culture.h"

namespace wr {

namespace {

// Built on first use and then shared by the tests, which only read it.
const Culture& German() {
    static const Culture culture = Culture::FromLocaleName("de_DE.UTF-8");
    return culture;
}

struct NumberCase {
    const char* text;
    std::optional<double> invariant;  // nullopt: rejected
    std::optional<double> german;
};

// One text can be two numbers: "1.000" is 1 to the invariant reader but 1000 to the German one,
// where the dot groups digits. A group separator needs three digits after it, so the invariant
// reader rejects "1,00", which German reads as 1.0. "12,345,678" fails in German because a number
// has only one decimal separator.
TEST(Culture, DecimalReaderUnderTwoCultures) {
    const NumberCase cases[] = {
        {"1.5", 1.5, std::nullopt},
        {"1,5", std::nullopt, 1.5},
        {"1.5e2", 150.0, std::nullopt},
        {"1,5E-1", std::nullopt, 0.15},
        {" \t-2.25\r\n", -2.25, std::nullopt},
        {"+3", 3.0, 3.0},
        {"1,000.5", 1000.5, std::nullopt},
        {"1.000,5", std::nullopt, 1000.5},
        {"12,345,678", 12345678.0, std::nullopt},
        {"1,00", std::nullopt, 1.0},
        {"1,0000", std::nullopt, 1.0},
        {"1.000", 1.0, 1000.0},
        {",5", std::nullopt, 0.5},
        {".5", 0.5, std::nullopt},
        {"5.", 5.0, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1 5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
    };
    for (const NumberCase& c : cases) {
        // No row holds -99, so finding it afterwards proves that a rejected text wrote nothing. It
        // is set again before the second culture, or the first result would hide a missing write.
        double value = -99;
        bool ok = Culture::Invariant().TryParseDouble(c.text, value);
        EXPECT_EQ(ok, c.invariant.has_value()) << "invariant: '" << c.text << "'";
        EXPECT_DOUBLE_EQ(value, c.invariant.value_or(-99)) << "invariant: '" << c.text << "'";
        value = -99;
        ok = German().TryParseDouble(c.text, value);
        EXPECT_EQ(ok, c.german.has_value()) << "de-DE: '" << c.text << "'";
        EXPECT_DOUBLE_EQ(value, c.german.value_or(-99)) << "de-DE: '" << c.text << "'";
    }
}

TEST(Culture, FloatReaderRoundsToSinglePrecisionAndRejectsOverflow) {
    float value = 0;
    ASSERT_TRUE(Culture::Invariant().TryParseFloat("0.1", value));
    EXPECT_EQ(value, 0.1f);
    value = 7;
    // 1e39 is above the largest float, about 3.4e38, yet well within a double, so only the float
    // reader rejects it.
    EXPECT_FALSE(Culture::Invariant().TryParseFloat("1e39", value));
    EXPECT_EQ(value, 7);
    double wide = 0;
    EXPECT_TRUE(Culture::Invariant().TryParseDouble("1e39", wide));
}

TEST(Culture, IntegerReader) {
    struct IntCase {
        const char* text;
        std::optional<int32_t> value;
    };
    const IntCase cases[] = {
        {" 42 ", 42},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"+7", 7},
        {"007", 7},
        {"2147483648", std::nullopt},
        {"4.0", std::nullopt},
        {"1,000", std::nullopt},
        {"1.000", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"- 1", std::nullopt},
        {"12a", std::nullopt},
    };
    // Integers take no group separator in either culture, so "1,000" and "1.000" must fail in
    // both, and one table serves the two.
    for (const Culture* culture : {&Culture::Invariant(), &German()}) {
        for (const IntCase& c : cases) {
            int32_t value = 5;
            EXPECT_EQ(culture->TryParseInt32(c.text, value), c.value.has_value()) << c.text;
            EXPECT_EQ(value, c.value.value_or(5)) << c.text;
        }
    }
}

TEST(Culture, BooleanReader) {
    struct BoolCase {
        const char* text;
        std::optional<bool> value;
    };
    const BoolCase cases[] = {{"TRUE", true},         {" False\t", false},   {"true", true},
                              {"1", std::nullopt},    {"yes", std::nullopt}, {"", std::nullopt},
                              {"tru e", std::nullopt}};
    for (const BoolCase& c : cases) {
        bool value = false;
        // The return value alone tells a rejected text from a parsed false, because value ends as
        // false in both cases.
        EXPECT_EQ(German().TryParseBool(c.text, value), c.value.has_value()) << c.text;
        EXPECT_EQ(value, c.value.value_or(false)) << c.text;
    }
}

TEST(Culture, DateTimeReaderFollowsTheCulturesOrder) {
    DateTime value;
    ASSERT_TRUE(Culture::Invariant().TryParseDateTime("12/31/2024 23:59:58", value));
    EXPECT_EQ(value, (DateTime{2024, 12, 31, 23, 59, 58}));
    ASSERT_TRUE(German().TryParseDateTime("31.12.2024 7:05", value));
    EXPECT_EQ(value, (DateTime{2024, 12, 31, 7, 5, 0}));
    // The year-first form is read by a culture whose own order is day first; 29 February is valid
    // because 2024 is a leap year.
    ASSERT_TRUE(German().TryParseDateTime("2024-02-29T10:00:00", value));
    EXPECT_EQ(value, (DateTime{2024, 2, 29, 10, 0, 0}));
    ASSERT_TRUE(Culture::Invariant().TryParseDateTime(" 08:30 ", value));
    // A time without a date gets the first day of year 1.
    EXPECT_EQ(value, (DateTime{1, 1, 1, 8, 30, 0}));

    const DateTime before = value;
    // Among these, 2023 has no 29 February, 24:00 is past the last hour, and "13/01/2024" fails
    // because the invariant order puts the month first and there is no month 13.
    for (const char* bad : {"31.12.2024", "2023-02-29", "13/01/2024", "1/1/2024 24:00", "",
                            "2024-01-01T", "1/1/24", "noon"}) {
        EXPECT_FALSE(Culture::Invariant().TryParseDateTime(bad, value)) << bad;
    }
    EXPECT_FALSE(German().TryParseDateTime("12/31/2024", value));
    EXPECT_EQ(value, before);
}

TEST(Culture, FromLocaleName) {
    Culture korean = Culture::FromLocaleName("ko_KR.UTF-8");
    EXPECT_EQ(korean.Name(), "ko-KR");
    EXPECT_EQ(korean.Language(), "ko");
    EXPECT_EQ(korean.DecimalSeparator(), ".");

    // The part after the @ is dropped, just as the encoding after the dot is.
    Culture german = Culture::FromLocaleName("de_DE@euro");
    EXPECT_EQ(german.Name(), "de-DE");
    EXPECT_EQ(german.DecimalSeparator(), ",");
    EXPECT_EQ(german.GroupSeparator(), ".");

    for (const char* neutral : {"C", "POSIX", "C.UTF-8", ""}) {
        Culture c = Culture::FromLocaleName(neutral);
        EXPECT_EQ(c.Name(), "") << neutral;
        EXPECT_EQ(c.DecimalSeparator(), ".") << neutral;
        EXPECT_EQ(c.GroupSeparator(), ",") << neutral;
    }
    // An unknown locale keeps its name but gets the invariant decimal separator.
    Culture unknown = Culture::FromLocaleName("xx_YY");
    EXPECT_EQ(unknown.Name(), "xx-YY");
    EXPECT_EQ(unknown.DecimalSeparator(), ".");
}

// Restores one environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because the pointer from getenv may become invalid once setenv
            // or unsetenv runs.
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, which differs from existing with an
        // empty value, so each state is restored as it was.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Not copied, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Culture, SystemReadsTheEnvironmentInPriorityOrder) {
    // Cleared first, since a value inherited from the machine would override the three variables
    // below.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
    ScopedEnv messages("LC_MESSAGES", "ko_KR.UTF-8");
    ScopedEnv lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(Culture::System().Name(), "de-DE");
    EXPECT_EQ(Culture::SystemUi().Name(), "ko-KR");
    {
        // Beats both the numeric and the message variable. The inner scope then removes LC_ALL
        // again, which the last check relies on.
        ScopedEnv override("LC_ALL", "fr_FR.UTF-8");
        EXPECT_EQ(Culture::System().Name(), "fr-FR");
        EXPECT_EQ(Culture::SystemUi().Name(), "fr-FR");
    }
    // An empty variable counts as unset, so the lookup falls through to LANG. Guards are destroyed
    // in reverse order, so this one puts back de_DE before the earlier guard restores the
    // original.
    ScopedEnv noNumeric("LC_NUMERIC", "");
    EXPECT_EQ(Culture::System().Name(), "en-US");
}

}  // namespace

}  // namespace wr
