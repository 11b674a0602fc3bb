#pragma once

#include <cstdint>
#include <filesystem>

// The headless bot run: the real scene on the headless backend, played by the autoplay bot
// from the menu on (or fed a recorded run's input instead), printing one line of JSON at the
// end. It can record the run's input and seed to a file, and replay such a file.
struct AutoplayOptions {
    std::filesystem::path prefsPath;
    std::filesystem::path assetsDir;
    std::int64_t frames = 600;
    std::uint64_t seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::filesystem::path recordPath;  // empty: no recording
    std::filesystem::path replayPath;  // empty: the bot plays
    // Every this many frames the process's resident memory is sampled; 0: never. The summary
    // then gives the smallest and largest sample after the first tenth of the run.
    std::int64_t memoryEvery = 0;
};

// 0 after a run; 1 when a replay did not reproduce its recording; 2 when a file could not be
// read or written (with a message on standard error).
int RunAutoplay(const AutoplayOptions& options);
