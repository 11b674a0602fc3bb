// The app config file: any text leaves the settings readable, and the settings it gave, written
// out and read back, are the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "data/Config.h"

namespace {

struct Settings {
    std::string version;
    std::string versionCode;
    std::string marketURL;
    bool online = false;
    bool operator==(const Settings&) const = default;
};

Settings Current() {
    return {Config::Version(), Config::VersionCode(), Config::MarketURL(),
            Config::IsOnlineTableMode()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DiscardingLogSink::Install();
    Config::ResetToDefaults();
    const Config::ReadStatus status =
        Config::ReadXmlText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (status != Config::ReadStatus::Read) {
        // Nothing of a file the game ignores may reach the settings.
        Config::ResetToDefaults();
        const Settings defaults = Current();
        Config::ReadXmlText(std::string_view(reinterpret_cast<const char*>(data), size));
        FUZZ_CHECK(Current() == defaults);
    }
    const Settings read = Current();
    const std::string written = Config::WriteXmlText();
    Config::ResetToDefaults();
    FUZZ_CHECK(Config::ReadXmlText(written) == Config::ReadStatus::Read);
    // Attribute values keep every character pugixml can write; a control character other than
    // tab and line breaks cannot appear in XML 1.0 and is written as it is, so compare only
    // texts free of them.
    bool plain = true;
    for (const std::string* text : {&read.version, &read.versionCode, &read.marketURL}) {
        for (char c : *text) {
            plain = plain && (static_cast<unsigned char>(c) >= 0x20 || c == '\t');
        }
    }
    if (plain) {
        FUZZ_CHECK(Current() == read);
    }
    return 0;
}
