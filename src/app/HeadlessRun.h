#pragma once

#include <cstdint>
#include <filesystem>

// Runs the real scene without a window for a number of frames and prints where it ended.
struct HeadlessRunOptions {
    std::filesystem::path prefsPath;
    std::filesystem::path assetsDir;
    int frames = 600;
    std::uint64_t seed = 1;
};

// Returns 0, or 1 (after saying why) when start-up never left table loading.
int RunHeadless(const HeadlessRunOptions& options);
