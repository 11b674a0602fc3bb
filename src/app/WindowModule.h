#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "app/SurvivalChart.h"

// Which build a window module is of: a literal, so that the module and the binary each carry
// their own copy to compare.
#define WR_WINDOW_MODULE_BUILD ("whisker-rain " WR_VERSION " window 1")

// The binary's side of the window module (whisker-rain-sdl.so): the window, its sound, the
// screenshot tour and the balance chart draw through SDL and its libraries, which only this
// module links, so that a run without a window never loads them. It is loaded on the first
// call; when it cannot be, the call logs why and fails.
class WindowModule {
public:
    static constexpr const char* kFile = "whisker-rain-sdl.so";
    static constexpr const char* kEntry = "wr_window_module";

    // What the module's entry hands over. `build` must match the binary's: the two are built
    // together and share every type.
    struct Api {
        const char* build;
        int (*runWindow)(const RunOptions& options);
        bool (*writeSurvivalChart)(const std::filesystem::path& file,
                                   const std::vector<SurvivalChart::Curve>& curves,
                                   const std::filesystem::path& fontFile, std::string& error);
    };

    // The window run (or the screenshot tour); 1 when the module is not there.
    static int RunWindow(const RunOptions& options);
    static bool WriteSurvivalChart(const std::filesystem::path& file,
                                   const std::vector<SurvivalChart::Curve>& curves,
                                   const std::filesystem::path& fontFile, std::string& error);

    // The module's interface, or null with the reason.
    static const Api* Load(std::string& error);
};
