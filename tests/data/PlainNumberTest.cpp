#include "data/PlainNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/text/Culture.h"

namespace {

// Texts of every length the quick path and the digit loop split at, built from the bytes that
// decide a number: digits and the bytes either side of them, the minus, both separators, an
// exponent, a space, a high byte.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    const std::string alphabet = "0159-.,e :/\xC3";
    // Every text of up to four of them.
    std::vector<std::string> level = {""};
    for (int length = 0; length < 4; ++length) {
        std::vector<std::string> next;
        for (const std::string& t : level) {
            for (char c : alphabet) {
                next.push_back(t + c);
            }
        }
        texts.insert(texts.end(), level.begin(), level.end());
        level = std::move(next);
    }
    texts.insert(texts.end(), level.begin(), level.end());
    // Longer ones, mostly digits so that many are numbers, around the 8-byte edge and past it.
    std::mt19937 random(7);
    const std::string digits = "0123456789";
    for (int i = 0; i < 60000; ++i) {
        const auto length = static_cast<std::size_t>(5 + random() % 16);
        std::string t;
        for (std::size_t k = 0; k < length; ++k) {
            t += random() % 8 != 0 ? digits[random() % 10] : alphabet[random() % alphabet.size()];
        }
        texts.push_back(t);
    }
    for (const char* t : {"16777215", "16777216", "1677721.6", "0.0000000001", "-99999999",
                          "123456789", "1234567890", "-12345678", "00000001", "9.9999999"}) {
        texts.emplace_back(t);
    }
    return texts;
}

// How many digits the text has when it is a plain number of the kind (-1 when it is not): the
// grammar the quick reading takes, in the symbols of a culture.
int PlainDigits(const std::string& t, bool decimal, PlainNumber::Symbols symbols) {
    static const std::regex integer("(-?)([0-9]+)()");
    static const std::regex fraction("(-?)([0-9]+)(?:\\.([0-9]+))?");
    std::smatch m;
    if (!std::regex_match(t, m, decimal && symbols.point ? fraction : integer)) {
        return -1;
    }
    if (m[1].length() > 0 && !symbols.minus) {
        return -1;
    }
    return static_cast<int>(m[2].length() + m[3].length());
}

struct CultureCase {
    const char* name;
    wr::Culture culture;
};

TEST(PlainNumber, AgreesWithTheCultureAndTakesEveryPlainNumber) {
    const CultureCase cultures[] = {{"invariant", wr::Culture::Invariant()},
                                    {"comma decimals", wr::Culture::FromLocaleName("de_DE.UTF-8")}};
    const std::vector<std::string> texts = Texts();
    for (const CultureCase& c : cultures) {
        const PlainNumber::Symbols symbols = PlainNumber::Of(c.culture);
        int taken = 0;
        for (const std::string& t : texts) {
            SCOPED_TRACE(std::string(c.name) + " \"" + t + "\"");
            int32_t i = 12345;
            const bool intTaken = PlainNumber::TryInt32(t, symbols, i);
            const int integerDigits = PlainDigits(t, false, symbols);
            const int decimalDigits = PlainDigits(t, true, symbols);
            EXPECT_EQ(intTaken, integerDigits >= 1 && integerDigits <= 9);
            if (intTaken) {
                int32_t expected = 0;
                ASSERT_TRUE(c.culture.TryParseInt32(t, expected));
                EXPECT_EQ(i, expected);
                ++taken;
            } else {
                EXPECT_EQ(i, 12345);  // untouched
            }

            float f = 0.5f;
            const bool floatTaken = PlainNumber::TryFloat(t, symbols, f);
            if (floatTaken) {
                float expected = 0;
                ASSERT_TRUE(c.culture.TryParseFloat(t, expected));
                EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(expected));
            } else {
                EXPECT_EQ(f, 0.5f);
            }
            double d = 0.5;
            const bool doubleTaken = PlainNumber::TryDouble(t, symbols, d);
            if (doubleTaken) {
                double expected = 0;
                ASSERT_TRUE(c.culture.TryParseDouble(t, expected));
                EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(expected));
            } else {
                EXPECT_EQ(d, 0.5);
            }
            // Anything else goes to the culture's reader, even where that reader would take it.
            if (decimalDigits < 0) {
                EXPECT_FALSE(floatTaken);
                EXPECT_FALSE(doubleTaken);
            }
            // Up to eight digits, every plain decimal is within the exact bounds of a double
            // and, up to seven, of a float (below 2^24 with at most ten decimals).
            if (decimalDigits >= 1 && decimalDigits <= 8) {
                EXPECT_TRUE(doubleTaken);
            }
            if (decimalDigits >= 1 && decimalDigits <= 7) {
                EXPECT_TRUE(floatTaken);
            }
            if (HasFailure()) {
                return;
            }
        }
        EXPECT_GT(taken, 10000) << c.name;
    }
}

}  // namespace
