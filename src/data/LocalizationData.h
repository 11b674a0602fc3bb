#pragma once

#include <cstdint>
#include <string>

class TLocalizationData;

// One text in both languages; never changed after loading.
class LocalizationData {
public:
    // A longer text is cut (at a character boundary), with a warning: no caption of the game
    // comes near it, and one of megabytes would stall every screen that lays it out.
    static constexpr std::size_t kMaxTextBytes = 4096;

    explicit LocalizationData(const TLocalizationData& form);

    int32_t index = 0;
    std::string english;
    std::string korea;
};
