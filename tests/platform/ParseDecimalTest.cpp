/*
 * Checks ParseDecimal and the strtod reader with the same texts, so that a number reads alike
 * whichever of them is in use. Both return a status and write through a reference, which keeps its
 * old value unless the status is Ok. The odd starting values, -99 and 7, make a stray write
 * visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/text/ParseDecimal.h"

namespace wr {

namespace {

// The library's reader and the strtod one used where the library has none must agree.
TEST(ParseDecimal, BothReadersAgreeOnEveryCase) {
    struct Case {
        const char* text;
        DecimalParse result;
        double value;
    };
    // 203 characters, too many for a small fixed buffer. The 5 stands at the 201st decimal place,
    // hence 5e-201.
    const std::string longNumber = "0." + std::string(200, '0') + "5";
    const Case cases[] = {
        {"0", DecimalParse::Ok, 0.0},
        {"-12.5", DecimalParse::Ok, -12.5},
        {".5", DecimalParse::Ok, 0.5},
        {"5.", DecimalParse::Ok, 5.0},
        {"3e-4", DecimalParse::Ok, 3e-4},
        {"1E+3", DecimalParse::Ok, 1000.0},
        {longNumber.c_str(), DecimalParse::Ok, 5e-201},
        {"", DecimalParse::NotNumber, 0},
        {"-", DecimalParse::NotNumber, 0},
        {" 1", DecimalParse::NotNumber, 0},
        {"1 ", DecimalParse::NotNumber, 0},
        {"+1", DecimalParse::NotNumber, 0},
        {"1e", DecimalParse::NotNumber, 0},
        {"1.2.3", DecimalParse::NotNumber, 0},
        {"inf", DecimalParse::NotNumber, 0},
        {"nan", DecimalParse::NotNumber, 0},
        {"0x10", DecimalParse::NotNumber, 0},
        {"1e999", DecimalParse::OutOfRange, 0},
        {"-1e999", DecimalParse::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        double library = -99;
        double fallback = -99;
        EXPECT_EQ(ParseDecimal(c.text, library), c.result) << "'" << c.text << "'";
        EXPECT_EQ(detail::ParseDecimalByStrtod(c.text, fallback), c.result) << "'" << c.text << "'";
        // After a failure the starting value must still be there, so the 0 in the table is not
        // used.
        const double expected = c.result == DecimalParse::Ok ? c.value : -99;
        EXPECT_DOUBLE_EQ(library, expected) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ(fallback, expected) << "'" << c.text << "'";
    }
}

TEST(ParseDecimal, SinglePrecisionRoundsAndOverflows) {
    // The unary plus turns each lambda into a plain function pointer; two lambdas have different
    // types and could not share one list.
    for (auto read :
         {+[](std::string_view t, float&v) { return ParseDecimal(t, v); },
          +[](std::string_view t, float&v) { return detail::ParseDecimalByStrtod(t, v); }}) {
        float value = 7;
        EXPECT_EQ(read("0.1", value), DecimalParse::Ok);
        EXPECT_EQ(value, 0.1f);
        value = 7;
        // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the range must be
        // judged by the target type.
        EXPECT_EQ(read("1e39", value), DecimalParse::OutOfRange);
        EXPECT_EQ(value, 7);
    }
}

// The fallback's stack copy ends where the text ends, not where the caller's buffer does.
TEST(ParseDecimal, ReadsOnlyTheViewNotWhatFollowsIt) {
    const char buffer[] = "12.5e3";
    double value = 0;
    // The view covers "12.5" and the buffer goes on with "e3"; reading past the view would give
    // 12500.
    EXPECT_EQ(detail::ParseDecimalByStrtod(std::string_view(buffer, 4), value), DecimalParse::Ok);
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_EQ(ParseDecimal(std::string_view(buffer, 4), value), DecimalParse::Ok);
    EXPECT_DOUBLE_EQ(value, 12.5);
}

}  // namespace

}  // namespace wr
