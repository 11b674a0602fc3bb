#pragma once

#include <cstdint>
#include <limits>

namespace wr {

// a + b held at the ends of int32_t instead of wrapping (which would be undefined behaviour).
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

// A balance kept within 0..INT32_MAX: the sum held at both ends.
constexpr int32_t BalanceAdd(int32_t balance, int64_t change) {
    const int64_t sum = static_cast<int64_t>(balance) + change;
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return sum < 0 ? 0 : static_cast<int32_t>(sum);
}

}  // namespace wr
