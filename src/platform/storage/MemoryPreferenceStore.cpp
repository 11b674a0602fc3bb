/*
 * Keeps integers and texts in one ordered map whose values are variants, so a key holds a single
 * kind at a time. The getters and WouldChange go through FindInt and FindText, which treat a key
 * of the other kind like a missing one. Entries and Assign turn the whole map into a list and
 * back.
 */
#include "platform/storage/MemoryPreferenceStore.h"

namespace wr {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = FindInt(key);
    // A key that holds text also gives the default; "5" stored as text is not converted to 5.
    return value != nullptr ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    const std::string* value = FindText(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    // The transparent comparator lets find take the string_view directly; a std::string key is
    // built only for a new entry.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        // Assigning an int also switches the kind when the key held text, and the old text is
        // gone.
        it->second = value;
    }
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        it->second = std::string(value);
    }
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

// Copies come out in ascending key order, since the map is sorted, so equal contents give equal
// lists.
std::vector<PreferenceStore::Entry> MemoryPreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry;
        entry.key = key;
        if (const int* number = std::get_if<int>(&value)) {
            entry.kind = Kind::Int;
            entry.intValue = *number;
        } else {
            entry.kind = Kind::Text;
            entry.text = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void MemoryPreferenceStore::Assign(const std::vector<Entry>& entries) {
    values_.clear();
    for (const Entry& entry : entries) {
        if (entry.kind == Kind::Int) {
            SetInt(entry.key, entry.intValue);
        } else {
            SetString(entry.key, entry.text);
        }
    }
}

// The pointer leads into the map: it is valid until the key is deleted, changes kind or Assign
// clears the store.
const int* MemoryPreferenceStore::FindInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<int>(&it->second);
}

const std::string* MemoryPreferenceStore::FindText(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
}

// A change of kind counts as a change: over the text "7", setting the number 7 returns true.
bool MemoryPreferenceStore::WouldChange(std::string_view key, int value) const {
    const int* current = FindInt(key);
    return current == nullptr || *current != value;
}

bool MemoryPreferenceStore::WouldChange(std::string_view key, std::string_view value) const {
    const std::string* current = FindText(key);
    return current == nullptr || *current != value;
}

}  // namespace wr
