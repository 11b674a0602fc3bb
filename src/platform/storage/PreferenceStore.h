#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

// Persistent key/value settings: 32-bit integers and texts, each read with a default. A key
// holds one kind at a time; reading it as the other kind gives the default, so a value that
// a tester stored with the wrong kind can never be misread as a number or a text.
class PreferenceStore {
public:
    enum class Kind { Int, Text };

    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        int intValue = 0;
        std::string text;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Adds `delta` to the stored integer (a missing key, or a text, counts as 0), the sum held
    // within minimum..maximum. A store shared with other processes keeps it as a change by
    // `delta`, so that what the others added or took in the meantime stays; SetInt would
    // replace it with this process's view.
    virtual void AddInt(std::string_view key, std::int64_t delta, int minimum = INT_MIN,
                        int maximum = INT_MAX) {
        SetInt(key, Clamped(GetInt(key, 0), delta, minimum, maximum));
    }
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Makes sure every change so far is kept; false when that is not possible right now (the
    // values stay in memory and the next change or Save tries again).
    virtual bool Save() = 0;
    // Every entry, ordered by key.
    virtual std::vector<Entry> Entries() const = 0;
    // Empty while the store can keep what it is given; otherwise why it cannot, for a tool to
    // report (the values then live in memory only).
    virtual std::string Problem() const { return {}; }

    static int Clamped(int value, std::int64_t delta, int minimum, int maximum) {
        const std::int64_t sum = static_cast<std::int64_t>(value) +
                                 std::clamp<std::int64_t>(delta, INT64_MIN / 2, INT64_MAX / 2);
        return static_cast<int>(std::clamp<std::int64_t>(sum, minimum, maximum));
    }
};

}  // namespace wr
