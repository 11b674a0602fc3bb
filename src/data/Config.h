#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/ResourceStore.h"

// Build-wide settings fixed per release. The defaults hold until ReadXml; the shipped file
// "Config" overrides them at start-up.
class Config {
public:
    static const std::string& Version() { return version; }
    static void SetVersion(std::string value) { version = std::move(value); }
    static const std::string& VersionCode() { return versionCode; }
    static void SetVersionCode(std::string value) { versionCode = std::move(value); }
    static const std::string& MarketURL() { return marketURL; }
    static void SetMarketURL(std::string value) { marketURL = std::move(value); }
    static bool IsOnlineTableMode() { return isOnlineTableMode; }
    static void SetIsOnlineTableMode(bool value) { isOnlineTableMode = value; }

    // Puts every setting back to its built-in default.
    static void ResetToDefaults();

    // What reading a config file came to.
    enum class ReadStatus {
        Read,           // a Root element was read (settings without a value attribute stay)
        Missing,        // no file: nothing changed
        NotWellFormed,  // not XML: nothing changed
        NoRoot,         // XML without a Root element: nothing changed
    };

    // Reads the resource "Config". A missing or damaged file keeps the current values and logs
    // one line, so that start-up always goes on.
    static ReadStatus ReadXml(const wr::ResourceStore& store);
    // The same from the current engine's resource store.
    static ReadStatus ReadXml();
    // The same from the text of a config file.
    static ReadStatus ReadXmlText(std::string_view text);

    // Writes the current settings to assets/Resources/Config.xml under the current directory,
    // the source of the resource "Config". Authoring only.
    static bool WriteXml();
    // Writes them to `path`, replacing the file in one step so that a failed write never leaves
    // half a file behind.
    static bool WriteXml(const std::filesystem::path& path);

    static std::filesystem::path DefaultWritePath();

    // The text WriteXml writes: what reading gives back the same settings from.
    static std::string WriteXmlText();

private:
    static std::string version;
    static std::string versionCode;
    static std::string marketURL;
    static bool isOnlineTableMode;
};
