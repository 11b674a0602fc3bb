/*
 * Runs tables of text through ParseInteger and TextSplitter. For numbers, malformed text must be
 * told apart from values that do not fit, and a failed parse must leave the output alone. For
 * splitting, no field may get lost, even when the caller's array is too small to hold them all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/ParseInteger.h"
#include "platform/text/TextSplitter.h"

namespace wr {

namespace {

TEST(ParseInteger, AcceptsOnlyWhatWritingTheValueBackWouldGive) {
    struct Case {
        const char* text;
        IntegerParse result;
        int value;
    };
    // Malformed text wins over size: 99999999999a is too big as well but counts as NotInteger.
    // Leading zeros are accepted, so 007 gives 7.
    const Case cases[] = {
        {"0", IntegerParse::Ok, 0},
        {"-7", IntegerParse::Ok, -7},
        {"007", IntegerParse::Ok, 7},
        {"2147483647", IntegerParse::Ok, INT_MAX},
        {"-2147483648", IntegerParse::Ok, INT_MIN},
        {"2147483648", IntegerParse::OutOfRange, 0},
        {"-99999999999", IntegerParse::OutOfRange, 0},
        {"", IntegerParse::NotInteger, 0},
        {"-", IntegerParse::NotInteger, 0},
        {"+5", IntegerParse::NotInteger, 0},
        {" 5", IntegerParse::NotInteger, 0},
        {"5 ", IntegerParse::NotInteger, 0},
        {"5.0", IntegerParse::NotInteger, 0},
        {"1,000", IntegerParse::NotInteger, 0},
        {"0x10", IntegerParse::NotInteger, 0},
        {"99999999999a", IntegerParse::NotInteger, 0},
    };
    for (const Case& c : cases) {
        // A value no row expects, so a failed parse that wrote to its output would show.
        int value = 12345;
        EXPECT_EQ(ParseInteger(c.text, value), c.result) << c.text;
        EXPECT_EQ(value, c.result == IntegerParse::Ok ? c.value : 12345)
            << c.text << ": changed although not read";
    }
    // For an unsigned type the minus sign itself is refused, so -1 is NotInteger rather than
    // OutOfRange.
    std::uint32_t unsignedValue = 0;
    EXPECT_EQ(ParseInteger("-1", unsignedValue), IntegerParse::NotInteger);
    EXPECT_EQ(ParseInteger<std::size_t>("18446744073709551615"), SIZE_MAX);
    EXPECT_EQ(ParseInteger<std::int32_t>("x"), std::nullopt);
}

TEST(TextSplitter, FieldsJoinBackToTheText) {
    struct Case {
        std::string text;
        std::string separator;
        std::vector<std::string_view> fields;
    };
    const std::vector<Case> cases = {
        {"", ",", {""}},
        {"a", ",", {"a"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",", ",", {"", ""}},
        {"450,5,", ",", {"450", "5", ""}},
        {"31. 12. 2024", ". ", {"31", "12", "2024"}},
        {"a\tb", "", {"a\tb"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextSplitter::Split(c.text, c.separator), c.fields) << c.text;
        std::string joined;
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            // Every field but the first gets the separator before it, so a,,b comes back from
            // three fields, the middle one empty.
            joined += (i == 0 ? "" : c.separator) + std::string(c.fields[i]);
        }
        EXPECT_EQ(joined, c.text);
    }
}

TEST(TextSplitter, SplitIntoCountsEveryFieldButFillsOnlyItsRoom) {
    std::string_view fields[2] = {"untouched", "untouched"};
    // Four fields are found but the array has room for two; a result above the array's size tells
    // the caller that fields were left out.
    EXPECT_EQ(TextSplitter::SplitInto("1:2:3:4", ":", fields), 4u);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], "2");
    EXPECT_EQ(TextSplitter::SplitInto("08:30", ":", fields), 2u);
    EXPECT_EQ(fields[1], "30");
}

}  // namespace

}  // namespace wr
