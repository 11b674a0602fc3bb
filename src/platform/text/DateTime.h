#pragma once

#include <compare>
#include <cstdint>

namespace wr {

// A calendar date and time of day without a time zone. The zero value is the start of year 1.
struct DateTime {
    int32_t year = 1;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

    static bool IsLeapYear(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
    static int32_t DaysInMonth(int32_t y, int32_t m);
    // True when every field lies in its calendar range (years 1 to 9999).
    bool IsValid() const;
};

}  // namespace wr
