#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/storage/PreferenceStore.h"

namespace wr {

// Preferences that live only as long as the object: tests, and the values behind the file
// store.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override { return true; }
    std::vector<Entry> Entries() const override;

    // Replaces everything at once; a later entry with the same key wins.
    void Assign(const std::vector<Entry>& entries);
    // The stored value without a copy; nullptr when the key is missing or holds the other kind.
    const int* FindInt(std::string_view key) const;
    const std::string* FindText(std::string_view key) const;
    // Whether setting the value would change what the store holds.
    bool WouldChange(std::string_view key, int value) const;
    bool WouldChange(std::string_view key, std::string_view value) const;
    // How many keys the store holds.
    std::size_t Count() const { return values_.size(); }

private:
    using Value = std::variant<int, std::string>;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace wr
