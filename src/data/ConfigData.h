#pragma once

#include <cstdint>
#include <string>

class TConfigData;

// One typed tuning entry. Only the value that matches `type` ("int", "float" or "string") is
// set; a value that does not read as its type is logged and left at 0.
class ConfigData {
public:
    explicit ConfigData(const TConfigData& form);

    std::string key;
    std::string type;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};
