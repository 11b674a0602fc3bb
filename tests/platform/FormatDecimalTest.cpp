/*
 * Checks that two number writers, FormatDecimal and its snprintf-based fallback, give the same
 * text and that the text reads back as the same value. Both take a buffer as a begin and end
 * pointer and return the end of what they wrote, or null when it does not fit. The tests build
 * strings from that range and do not count on a terminator.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "platform/text/FormatDecimal.h"

namespace wr {

namespace {

std::string Library(float value) {
    char buffer[64];
    char* end = FormatDecimal(buffer, buffer + sizeof buffer, value);
    // The placeholder keeps a null end out of the string constructor and can't be mistaken for a
    // number.
    return end == nullptr ? "<none>" : std::string(buffer, end);
}

std::string Fallback(float value) {
    char buffer[64];
    char* end = detail::FormatDecimalBySnprintf(buffer, buffer + sizeof buffer, value);
    return end == nullptr ? "<none>" : std::string(buffer, end);
}

// The snprintf writer used where the library has no floating-point to_chars writes what the
// library's does: the log lines read the same on every build.
TEST(FormatDecimal, BothWritersGiveTheSameShortestText) {
    const float values[] = {0.0f,
                            1.2f,
                            0.05f,
                            100.0f,
                            1e10f,
                            -2.5f,
                            123456.0f,
                            1e-7f,
                            0.1f,
                            3.0f,
                            1.0f / 3,
                            65536.0f,
                            1234567.0f,
                            1.5e-3f,
                            -0.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (float value : values) {
        EXPECT_EQ(Fallback(value), Library(value)) << value;
        // Reading back compares by value, and -0.0f equals 0.0f, so a lost minus sign would show
        // only in the text comparison above.
        EXPECT_EQ(std::strtof(Library(value).c_str(), nullptr), value) << Library(value);
    }
    // Agreement alone would allow both to be wordy. 1.2f is really about 1.20000005, yet "1.2" is
    // enough to read it back.
    EXPECT_EQ(Library(1.2f), "1.2");
    EXPECT_EQ(Library(100.0f), "100");
}

TEST(FormatDecimal, DoublesToo) {
    // 0.1 + 0.2 needs 17 significant digits, 0.30000000000000004, while 0.02 needs one.
    const double values[] = {0.0,
                             0.02,
                             1.0 / 60,
                             0.1 + 0.2,
                             1e300,
                             -2.5e-300,
                             1e21,
                             123456789012345678.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (double value : values) {
        char a[64];
        char b[64];
        char* endA = FormatDecimal(a, a + sizeof a, value);
        char* endB = detail::FormatDecimalBySnprintf(b, b + sizeof b, value);
        ASSERT_NE(endA, nullptr) << value;
        ASSERT_NE(endB, nullptr) << value;
        EXPECT_EQ(std::string(b, endB), std::string(a, endA)) << value;
        EXPECT_EQ(std::strtod(std::string(a, endA).c_str(), nullptr), value);
    }
}

TEST(FormatDecimal, TooSmallABufferWritesNothing) {
    // "0.125" needs five characters. The x marks show that not even a first part such as "0.1" is
    // left in the buffer.
    char buffer[3] = {'x', 'x', 'x'};
    EXPECT_EQ(FormatDecimal(buffer, buffer + sizeof buffer, 0.125f), nullptr);
    EXPECT_EQ(detail::FormatDecimalBySnprintf(buffer, buffer + sizeof buffer, 0.125f), nullptr);
    EXPECT_EQ(std::string(buffer, 3), "xxx");
}

}  // namespace

}  // namespace wr
