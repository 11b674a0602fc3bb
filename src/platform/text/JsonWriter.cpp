/*
 * Builds JSON text by appending straight to the caller's string, with no tree in between. Each
 * value or key first passes through Separate, which decides on a comma from the container's first
 * flag and from afterKey_, the flag Key leaves for the value that follows. Open and Close move
 * depth_, which selects the flag in use. Calls must come in document order, since nothing already
 * written is revisited.
 */
#include "platform/text/JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Assert.h"

namespace wr {

void JsonWriter::Separate() {
    // For {"a":1,"b":2} the key a clears the first flag, the 1 only uses up afterKey_, and the key
    // b finds the flag cleared and gets the comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ > 0) {
        // Beyond the deepest level kept, the levels share the last flag: a wrong comma at
        // worst, never a write outside the array.
        bool& first = first_[static_cast<std::size_t>(std::min(depth_, kMaxDepth) - 1)];
        if (!first) {
            out_ += ',';
        }
        first = false;
    }
}

void JsonWriter::Open(char bracket) {
    // Must run before depth_ grows, so that the comma is judged by the parent container and not by
    // the new one.
    Separate();
    WR_ASSERT(depth_ < kMaxDepth, "JSON nested too deep");
    out_ += bracket;
    ++depth_;
    first_[static_cast<std::size_t>(std::min(depth_, kMaxDepth) - 1)] = true;
}

void JsonWriter::Close(char bracket) {
    WR_ASSERT(depth_ > 0, "JSON closed more often than opened");
    if (depth_ > 0) {
        --depth_;
    }
    out_ += bracket;
}

JsonWriter& JsonWriter::BeginObject() {
    Open('{');
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Close('}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Open('[');
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    Separate();
    Escape(out_, name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    Separate();
    Escape(out_, text);
    return *this;
}

JsonWriter& JsonWriter::Int(long long value) {
    Separate();
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "%lld", value);
    out_.append(digits, static_cast<std::size_t>(n));
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Fixed(double value, int decimals) {
    Separate();
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    char digits[64];
    const int n = std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    // snprintf returns the length it needed, so 64 or more means the digits were cut off; null is
    // written instead of a wrong number.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof digits) {
        out_.append(digits, static_cast<std::size_t>(n));
    } else {
        out_ += "null";  // beyond any figure the game reports
    }
    return *this;
}

void JsonWriter::Escape(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace wr
