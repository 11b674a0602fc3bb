/*
 * Splits a text at its commas into four pixel values, left, top, right and bottom, and gives up at
 * the first piece that fails.
 */
#include "app/SafeAreaInsets.h"

#include <cmath>

#include "platform/text/ParseDecimal.h"

std::optional<SafeAreaInsets> SafeAreaInsets::Parse(std::string_view text) {
    float values[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The last piece runs to the end of the text, so a fifth number stays inside it and makes
        // it fail.
        const std::size_t end = i < 3 ? text.find(',', start) : text.size();
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        // Plain decimals only: no hexadecimal, no spaces, no "inf".
        float value = 0.0f;
        if (wr::ParseDecimal(text.substr(start, end - start), value) != wr::DecimalParse::Ok ||
            !std::isfinite(value) || value < 0.0f) {
            return std::nullopt;
        }
        values[i] = value;
        start = end + 1;
    }
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}
