#pragma once

#include <optional>
#include <string_view>

// Pixels of the screen edges that a notch or a system bar covers.
struct SafeAreaInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    // "L,T,R,B": four numbers of pixels, none negative; nothing for anything else.
    static std::optional<SafeAreaInsets> Parse(std::string_view text);
};

// The same as SafeAreaInsets::Parse.
inline std::optional<SafeAreaInsets> ParseSafeAreaInsets(std::string_view text) {
    return SafeAreaInsets::Parse(text);
}
