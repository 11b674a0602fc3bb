#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A plain line chart for designers: the share of runs still without a game over (0..1) against
// the stage, one coloured curve per skill with a legend, written as a PNG from a software
// surface. Text uses the game's font when it opens; without it the chart still draws.
class SurvivalChart {
public:
    struct Curve {
        std::string label;
        std::vector<float> share;  // share[i]: stage i + 1
    };
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    static bool WritePng(const std::filesystem::path& file, const std::vector<Curve>& curves,
                         const std::filesystem::path& fontFile, std::string& error);
};
