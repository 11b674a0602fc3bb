#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/PreferenceStore.h"

namespace wr {

// The text form of the preference file. One entry a line, fields separated by tabs, with
// backslash escapes so that any byte string survives as a key or text; a closing line carries
// the entry count and a CRC-32 of everything above it, so a cut-off or altered file is
// recognised instead of being half-read:
//
//   whisker-rain-prefs<TAB>1
//   int<TAB>Jelly<TAB>12
//   text<TAB>scoreString<TAB>450,5,120,3
//   end<TAB>2<TAB>1a2b3c4d
class PreferenceFileFormat {
public:
    static constexpr int kVersion = 1;

    static std::string Encode(const std::vector<PreferenceStore::Entry>& entries);
    // The entries, or nothing with a short English reason when the text is not a whole file
    // that Encode wrote.
    static std::optional<std::vector<PreferenceStore::Entry>> Decode(std::string_view text,
                                                                     std::string& reason);

    static std::string Escape(std::string_view raw);
    static std::optional<std::string> Unescape(std::string_view escaped);
    static std::uint32_t Crc32(std::string_view bytes);
};

}  // namespace wr
