#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wr {
class SdlBackend;
}

// Drives the real game into each of its screens in a fresh scene, in English and Korean, and
// writes each as "<screen>-<lang>.png" (only those frames drawn, the files written on threads
// while the next screen is reached). Player input goes in as SDL events
// through the window's own queue; where no input reaches a screen yet, the game's own operation
// takes it there, as a scene test would.
class ScreenshotTour {
public:
    struct Shot {
        std::string screen;
        std::string language;
        std::filesystem::path file;
        bool written = false;
    };

    ScreenshotTour(wr::SdlBackend& backend, std::filesystem::path assetsDir,
                   std::filesystem::path outputDir);

    // Every screen in both languages; false when a shot could not be written.
    bool Run();
    const std::vector<Shot>& Shots() const { return shots_; }

    // The screens, in the order they are taken.
    static const std::vector<std::string>& ScreenNames();

private:
    void Take(const std::string& screen, const std::string& language);

    wr::SdlBackend& backend_;
    std::filesystem::path assetsDir_;
    std::filesystem::path outputDir_;
    std::vector<Shot> shots_;
};
