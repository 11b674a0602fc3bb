#pragma once

#include <cstddef>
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
    // The largest file that is read, and so the largest that is written: a file that the next
    // start would refuse is never made.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

    static std::string Encode(const std::vector<PreferenceStore::Entry>& entries);
    // The entries, or nothing with a short English reason when the text is not a whole file
    // that Encode wrote.
    static std::optional<std::vector<PreferenceStore::Entry>> Decode(std::string_view text,
                                                                     std::string& reason);

    // What Encode writes, in bytes, without writing it: the line of one entry, and the whole
    // file for entries whose lines add up to `lineBytes`.
    static std::size_t IntLineSize(std::string_view key, int value);
    static std::size_t TextLineSize(std::string_view key, std::string_view text);
    static std::size_t FileSize(std::size_t lineBytes, std::size_t entryCount);

    static std::string Escape(std::string_view raw);
    static std::size_t EscapedSize(std::string_view raw);
    static std::optional<std::string> Unescape(std::string_view escaped);
    static std::uint32_t Crc32(std::string_view bytes);
};

}  // namespace wr
