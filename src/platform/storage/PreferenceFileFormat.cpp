/*
 * Turns a list of preference entries into a tab-separated text and back. Encode writes a header
 * with the version, one line per entry, and an end line with the entry count and a checksum of
 * everything before it. Decode checks the frame first, then the checksum, then each entry, and
 * gives back either the full list or a reason. Escaping keeps tabs and newlines out of keys and
 * texts, so both can serve as separators. The size functions compute the encoded length without
 * building the text and must change together with Encode and Escape.
 */
#include "platform/storage/PreferenceFileFormat.h"

#include <array>
#include <cstdint>
#include <set>

#include "platform/text/ParseInteger.h"
#include "platform/text/TextSplitter.h"

namespace wr {

namespace {

constexpr std::string_view kMagic = "whisker-rain-prefs";
constexpr std::string_view kIntTag = "int";
constexpr std::string_view kTextTag = "text";
constexpr std::string_view kEndTag = "end";
constexpr char kHexDigits[] = "0123456789abcdef";

// Built at compile time: each slot holds what eight single-bit steps of the reflected CRC-32 make
// of that byte, so Crc32 can take a whole byte per lookup.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Accepts both cases, which Unescape relies on; Decode rules out capitals in the checksum itself.
// Returns -1 for other characters.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Fills from the right, four bits at a time, and keeps leading zeros: 47 becomes "0000002f".
// Decode insists on that fixed width.
std::string Hex32(std::uint32_t value) {
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = kHexDigits[value & 0xFu];
        value >>= 4;
    }
    return out;
}

}  // namespace

std::uint32_t PreferenceFileFormat::Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    }
    // The final inversion mirrors the starting value, so empty input gives 0.
    return crc ^ 0xFFFFFFFFu;
}

std::string PreferenceFileFormat::Escape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Other control bytes are escaped too so the file stays plain text; bytes from
                // 0x80 up (UTF-8) are kept as they are.
                if (byte < 0x20 || byte == 0x7F) {
                    // Byte 0x1F becomes the four characters \x1f; two digits are written even for
                    // small values, because Unescape reads exactly two.
                    out += "\\x";
                    out += kHexDigits[byte >> 4];
                    out += kHexDigits[byte & 0xFu];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Has to follow Escape case by case: a difference here would make the computed file size disagree
// with the written one.
std::size_t PreferenceFileFormat::EscapedSize(std::string_view raw) {
    std::size_t size = 0;
    for (char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\t' || c == '\n' || c == '\r') {
            size += 2;
        } else if (byte < 0x20 || byte == 0x7F) {
            size += 4;
        } else {
            size += 1;
        }
    }
    return size;
}

// Key "jelly" with value 250 takes 3 + 1 + 5 + 1 + 3 + 1 = 14 bytes; a minus sign counts as one
// more.
std::size_t PreferenceFileFormat::IntLineSize(std::string_view key, int value) {
    // kind, tab, key, tab, value, newline
    return kIntTag.size() + 1 + EscapedSize(key) + 1 + std::to_string(value).size() + 1;
}

std::size_t PreferenceFileFormat::TextLineSize(std::string_view key, std::string_view text) {
    return kTextTag.size() + 1 + EscapedSize(key) + 1 + EscapedSize(text) + 1;
}

// Expects lineBytes to be the sum of the line sizes of all entries. The entry count matters by its
// digits: going from 9 to 10 entries makes the end line one byte longer.
std::size_t PreferenceFileFormat::FileSize(std::size_t lineBytes, std::size_t entryCount) {
    const std::size_t header = kMagic.size() + 1 + std::to_string(kVersion).size() + 1;
    // The 8 is the width of the checksum that Hex32 writes.
    const std::size_t closing = kEndTag.size() + 1 + std::to_string(entryCount).size() + 1 + 8 + 1;
    return header + lineBytes + closing;
}

// Strict inverse of Escape: raw separators, unknown escapes and a backslash at the end give
// nullopt rather than a guessed text.
std::optional<std::string> PreferenceFileFormat::Unescape(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '\t' || c == '\n' || c == '\r') {
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= escaped.size()) {
            return std::nullopt;
        }
        switch (escaped[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                // Here i stands on the 'x' and both digits must exist: in \x1 alone i is 1 and the
                // size 3, so 1 + 2 >= 3 refuses it.
                if (i + 2 >= escaped.size()) {
                    return std::nullopt;
                }
                const int high = HexDigit(escaped[i + 1]);
                const int low = HexDigit(escaped[i + 2]);
                if (high < 0 || low < 0) {
                    return std::nullopt;
                }
                out += static_cast<char>(high * 16 + low);
                // Stops on the second digit; the loop's own ++i then moves past it.
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Keeps the order of the entries and expects distinct keys, since Decode refuses a file that
// repeats one.
std::string PreferenceFileFormat::Encode(const std::vector<PreferenceStore::Entry>& entries) {
    std::string body;
    body += kMagic;
    body += '\t';
    body += std::to_string(kVersion);
    body += '\n';
    for (const PreferenceStore::Entry& entry : entries) {
        const bool isInt = entry.kind == PreferenceStore::Kind::Int;
        body += isInt ? kIntTag : kTextTag;
        body += '\t';
        body += Escape(entry.key);
        body += '\t';
        body += isInt ? std::to_string(entry.intValue) : Escape(entry.text);
        body += '\n';
    }
    // Taken before the end line is added, because Decode computes it over the same stretch.
    const std::uint32_t crc = Crc32(body);
    body += kEndTag;
    body += '\t';
    body += std::to_string(entries.size());
    body += '\t';
    body += Hex32(crc);
    body += '\n';
    return body;
}

// Stops at the first failure and sets reason; on success reason is left as it was. The header is
// judged before the checksum, so a foreign file or another version gets its own message instead of
// a checksum error.
std::optional<std::vector<PreferenceStore::Entry>> PreferenceFileFormat::Decode(
    std::string_view text, std::string& reason) {
    if (text.empty()) {
        reason = "the file is empty";
        return std::nullopt;
    }
    // Encode ends the last line with a newline too, so a text without one lost its tail. The
    // searches below also count on this newline being there.
    if (text.back() != '\n') {
        reason = "the file is cut short";
        return std::nullopt;
    }

    const std::size_t headerEnd = text.find('\n');
    std::string_view header[2];
    if (TextSplitter::SplitInto(text.substr(0, headerEnd), "\t", header) != 2 ||
        header[0] != kMagic) {
        reason = "the file is not a preference file";
        return std::nullopt;
    }
    const std::optional<int> version = ParseInteger<int>(header[1]);
    if (!version) {
        reason = "the file is not a preference file";
        return std::nullopt;
    }
    if (*version != kVersion) {
        reason = "unsupported version " + std::to_string(*version);
        return std::nullopt;
    }

    // The closing line is the last one; the checksum covers everything in front of it.
    const std::size_t lastLineStart = text.rfind('\n', text.size() - 2) + 1;
    // When the header is the only line, rfind finds no earlier newline and npos + 1 wraps to 0,
    // which this test catches.
    if (lastLineStart <= headerEnd) {
        reason = "the end line is missing";
        return std::nullopt;
    }
    std::string_view closing[3];
    // The length leaves out the final newline, which would otherwise stick to the checksum field.
    if (TextSplitter::SplitInto(text.substr(lastLineStart, text.size() - 1 - lastLineStart), "\t",
                                closing) != 3 ||
        closing[0] != kEndTag) {
        reason = "the end line is missing";
        return std::nullopt;
    }
    const std::optional<std::size_t> count = ParseInteger<std::size_t>(closing[1]);
    // Exactly the eight lowercase digits that Encode writes, so no altered byte goes unseen.
    std::uint32_t storedCrc = 0;
    bool crcReadable = closing[2].size() == 8;
    for (char c : closing[2]) {
        const int digit = HexDigit(c);
        crcReadable = crcReadable && digit >= 0 && !(c >= 'A' && c <= 'F');
        // Each digit moves the earlier ones up four bits, so "0000002f" ends as 2 * 16 + 15 = 47.
        // A bad digit counts as 0 here, but crcReadable is already false and the result is
        // dropped.
        storedCrc = (storedCrc << 4) | static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
    }
    if (!count || !crcReadable) {
        reason = "the end line is unreadable";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, lastLineStart);
    if (Crc32(body) != storedCrc) {
        reason = "the checksum does not match";
        return std::nullopt;
    }

    std::vector<PreferenceStore::Entry> entries;
    std::set<std::string, std::less<>> seen;
    std::size_t pos = headerEnd + 1;
    int lineNumber = 1;
    while (pos < lastLineStart) {
        ++lineNumber;
        // Always finds a newline, since the line before the end line closes with one.
        const std::size_t end = text.find('\n', pos);
        std::string_view fields[3];
        const std::size_t fieldCount =
            TextSplitter::SplitInto(text.substr(pos, end - pos), "\t", fields);
        pos = end + 1;
        const std::string where = "line " + std::to_string(lineNumber);
        if (fieldCount != 3) {
            reason = where + " is malformed";
            return std::nullopt;
        }
        std::optional<std::string> key = Unescape(fields[1]);
        if (!key) {
            reason = where + " has a bad escape";
            return std::nullopt;
        }
        PreferenceStore::Entry entry;
        entry.key = std::move(*key);
        if (fields[0] == kIntTag) {
            const std::optional<int> value = ParseInteger<int>(fields[2]);
            if (!value) {
                reason = where + " has a bad integer";
                return std::nullopt;
            }
            entry.kind = PreferenceStore::Kind::Int;
            entry.intValue = *value;
        } else if (fields[0] == kTextTag) {
            std::optional<std::string> value = Unescape(fields[2]);
            if (!value) {
                reason = where + " has a bad escape";
                return std::nullopt;
            }
            entry.kind = PreferenceStore::Kind::Text;
            entry.text = std::move(*value);
        } else {
            reason = where + " has an unknown kind";
            return std::nullopt;
        }
        // The key is copied into the set before the entry is moved away below. A repeat fails the
        // whole file instead of letting one of the two values win.
        if (!seen.insert(entry.key).second) {
            reason = where + " repeats a key";
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    // The count sits in the end line, outside the checksum, so an altered count is noticed only
    // here.
    if (entries.size() != *count) {
        reason = "the entry count does not match";
        return std::nullopt;
    }
    return entries;
}

}  // namespace wr
