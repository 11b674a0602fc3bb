/*
 * Turns one config table row into a typed entry: the row's type text picks the one value to fill,
 * and an unknown type leaves them all at their defaults.
 */
#include "data/ConfigData.h"

#include "data/TConfigData.h"
#include "platform/core/Log.h"

ConfigData::ConfigData(const TConfigData& form) : key(form.key.Value()), type(form.type.Value()) {
    const std::string& text = form.value.Value();
    if (type == "int") {
        if (!form.Culture().TryParseInt32(text, intValue)) {
            // Set again here, so 0 holds whatever the failed parse left behind.
            intValue = 0;
            wr::Log::Error("ConfigData: int parsing Error: KEY-" + key);
        }
    } else if (type == "float") {
        if (!form.Culture().TryParseFloat(text, floatValue)) {
            floatValue = 0;
            wr::Log::Error("ConfigData: float parsing Error: KEY-" + key);
        }
    } else if (type == "string") {
        stringValue = text;
    } else {
        wr::Log::Error("ConfigData: Invalid Type-KEY" + key);
    }
}
