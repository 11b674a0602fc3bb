/*
 * Keeps four settings in static members and carries them to and from a small XML document. Both
 * ReadXml overloads end in ReadXmlText, which replaces a setting only when its element carries a
 * Value attribute, so values set before a read survive it otherwise. Writing goes the other way:
 * the whole document is built as text in memory first, and only then handed over to replace the
 * file.
 */
#include "data/Config.h"

#include <cstring>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/text/Culture.h"

namespace {
// Used for the statics' first values and again by ResetToDefaults, so the two cannot drift apart.
constexpr const char* kDefaultVersion = "0.0.1";
constexpr const char* kDefaultVersionCode = "1";
constexpr const char* kDefaultMarketURL = "https://whisker-rain.example/market";
constexpr bool kDefaultOnlineTableMode = true;
// The file's document from the current settings.
void FillDocument(pugi::xml_document& document) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child("Root");
    // These element names must match the ones ReadXmlText compares with; a name changed on one
    // side only is skipped as unknown when read back.
    root.append_child("Version").append_attribute("Value") = Config::Version().c_str();
    root.append_child("VersionCode").append_attribute("Value") = Config::VersionCode().c_str();
    root.append_child("MarketURL").append_attribute("Value") = Config::MarketURL().c_str();
    root.append_child("IsOnlineTableMode").append_attribute("Value") =
        Config::IsOnlineTableMode() ? "true" : "false";
}

}  // namespace

std::string Config::version = kDefaultVersion;
std::string Config::versionCode = kDefaultVersionCode;
std::string Config::marketURL = kDefaultMarketURL;
bool Config::isOnlineTableMode = kDefaultOnlineTableMode;

void Config::ResetToDefaults() {
    version = kDefaultVersion;
    versionCode = kDefaultVersionCode;
    marketURL = kDefaultMarketURL;
    isOnlineTableMode = kDefaultOnlineTableMode;
}

Config::ReadStatus Config::ReadXml(const wr::ResourceStore& store) {
    std::optional<std::string> text = store.LoadText("Config");
    if (!text) {
        wr::Log::Error("Config: resource Config not found, keeping the default settings");
        return ReadStatus::Missing;
    }
    return ReadXmlText(*text);
}

// Without a current engine this ends as Missing, just as an absent resource does, so callers
// handle both alike.
Config::ReadStatus Config::ReadXml() {
    wr::Engine* engine = wr::Engine::Current();
    if (engine == nullptr) {
        wr::Log::Error("Config: no engine to read the resource Config from, keeping the settings");
        return ReadStatus::Missing;
    }
    return ReadXml(engine->Resources());
}

Config::ReadStatus Config::ReadXmlText(std::string_view text) {
    pugi::xml_document document;
    // The length is passed along, so the view needs no terminating zero.
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        wr::Log::Error(std::string("Config: not well-formed XML (") + parsed.description() +
                       " at offset " + std::to_string(parsed.offset) +
                       "), keeping the default settings");
        return ReadStatus::NotWellFormed;
    }
    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "Root") != 0) {
        wr::Log::Error("Config: no Root element, keeping the default settings");
        return ReadStatus::NoRoot;
    }
    std::string missing;
    // Elements are applied in document order, so when a name is repeated the last one with a Value
    // wins.
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        const std::string name = node.name();
        // Unknown names leave here, before the attribute check, so they never show up in the
        // warning about missing values.
        if (name != "Version" && name != "VersionCode" && name != "MarketURL" &&
            name != "IsOnlineTableMode") {
            continue;
        }
        pugi::xml_attribute value = node.attribute("Value");
        // Only an absent attribute counts as missing: Value="" is present and sets a text setting
        // to the empty string.
        if (!value) {
            // Names are gathered for one warning after the loop: Version, then MarketURL, gives
            // "Version, MarketURL".
            missing += missing.empty() ? name : ", " + name;
            continue;
        }
        if (name == "Version") {
            version = value.value();
        } else if (name == "VersionCode") {
            versionCode = value.value();
        } else if (name == "MarketURL") {
            marketURL = value.value();
        } else {
            // Unlike an absent attribute, text that does not parse as a bool does not keep the
            // current setting: it turns the mode off.
            bool online = false;
            isOnlineTableMode =
                wr::Culture::Invariant().TryParseBool(value.value(), online) && online;
        }
    }
    if (!missing.empty()) {
        wr::Log::Warning("Config: no Value attribute on " + missing + ", keeping those settings");
    }
    return ReadStatus::Read;
}

std::filesystem::path Config::DefaultWritePath() {
    // With an error code the call does not throw; on failure the path is empty, and the result is
    // the relative assets/Resources/Config.xml.
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return cwd / "assets" / "Resources" / "Config.xml";
}

bool Config::WriteXml() {
    return WriteXml(DefaultWritePath());
}

std::string Config::WriteXmlText() {
    pugi::xml_document document;
    FillDocument(document);
    std::ostringstream text;
    // The encoding given here has to agree with the utf-8 that FillDocument puts in the
    // declaration.
    document.save(text, "    ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

bool Config::WriteXml(const std::filesystem::path& path) {
    // Whole or not at all, under a temporary name of its own, as every file the game writes.
    std::string error;
    if (!wr::AtomicFile::Replace(path, WriteXmlText(), error)) {
        wr::Log::Error("Config: " + error);
        return false;
    }
    return true;
}
