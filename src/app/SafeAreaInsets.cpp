#include "app/SafeAreaInsets.h"

#include <cmath>
#include <cstdlib>
#include <string>

std::optional<SafeAreaInsets> SafeAreaInsets::Parse(std::string_view text) {
    float values[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find(',', start) : text.size();
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string part(text.substr(start, end - start));
        char* stop = nullptr;
        const float value = std::strtof(part.c_str(), &stop);
        if (part.empty() || *stop != '\0' || !std::isfinite(value) || value < 0.0f) {
            return std::nullopt;
        }
        values[i] = value;
        start = end + 1;
    }
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}
