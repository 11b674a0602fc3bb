#pragma once

#include <cstdint>
#include <string>

class TLocalizationData;

// One text in both languages; never changed after loading.
class LocalizationData {
public:
    explicit LocalizationData(const TLocalizationData& form);

    int32_t index = 0;
    std::string english;
    std::string korea;
};
