#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// Pixels of the screen edges that a notch or a system bar covers.
struct SafeAreaInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// "L,T,R,B": four numbers of pixels, none negative; nothing for anything else.
std::optional<SafeAreaInsets> ParseSafeAreaInsets(std::string_view text);

// Runs the real scene without a window for a number of frames and prints where it ended.
struct HeadlessRunOptions {
    std::filesystem::path prefsPath;
    std::filesystem::path assetsDir;
    int frames = 600;
    std::uint64_t seed = 1;
    SafeAreaInsets safeArea;
};

int RunHeadless(const HeadlessRunOptions& options);
