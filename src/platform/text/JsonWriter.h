#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wr {

// Appends one JSON value to a string: objects, arrays, strings, whole numbers, fixed-point
// numbers and booleans, with the commas between members put in by the writer. Every text goes
// through one escaping rule (Escape). Nesting deeper than kMaxDepth is a caller's fault and is
// asserted; the writer itself allocates only as the string grows.
class JsonWriter {
public:
    static constexpr int kMaxDepth = 8;

    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The next member's name, inside an object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Int(long long value);
    JsonWriter& Bool(bool value);
    // `decimals` places after the point; not a finite number: null.
    JsonWriter& Fixed(double value, int decimals);

    // A member, name and value.
    JsonWriter& Field(std::string_view name, std::string_view text) {
        return Key(name).String(text);
    }
    JsonWriter& Field(std::string_view name, const char* text) { return Key(name).String(text); }
    JsonWriter& Field(std::string_view name, long long value) { return Key(name).Int(value); }
    JsonWriter& Field(std::string_view name, int value) { return Key(name).Int(value); }
    JsonWriter& Field(std::string_view name, bool value) { return Key(name).Bool(value); }

    // The text as a JSON string, quotes included: a quote and a backslash get a backslash, and
    // every control byte (below 0x20, and 0x7f) is written as \u00XX; other bytes, UTF-8
    // included, go as they are.
    static void Escape(std::string& out, std::string_view text);

private:
    // Before a value or a key: the comma, unless it is the first in its container.
    void Separate();
    void Open(char bracket);
    void Close(char bracket);

    std::string& out_;
    std::array<bool, kMaxDepth> first_{};
    int depth_ = 0;
    bool afterKey_ = false;
};

}  // namespace wr
