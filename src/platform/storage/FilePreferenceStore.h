#pragma once

#include <filesystem>

#include "platform/core/LogLevel.h"
#include "platform/storage/MemoryPreferenceStore.h"

namespace wr {

// Preferences kept in one file that is rewritten whole, and replaced atomically, on every
// change: a crash or power cut at any moment leaves the previous or the new file, never a mix.
// A file that cannot be read or fails its checks is moved aside to "<file>.damaged" (so a
// person can still recover it) and the store starts from defaults with one log line. When the
// file cannot be written the values are kept in memory, one error is logged per failed write,
// and the next change or Save() tries again.
class FilePreferenceStore : public PreferenceStore {
public:
    // Creates the file's folder when missing and reads the file, if there is one.
    explicit FilePreferenceStore(std::filesystem::path path);

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;
    std::vector<Entry> Entries() const override;

    const std::filesystem::path& Path() const { return path_; }

    // A file larger than this is not ours.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

private:
    void Load();
    void MoveAside(LogLevel level, const std::string& problem);
    bool Persist();

    std::filesystem::path path_;
    MemoryPreferenceStore values_;
    bool unsaved_ = false;
};

}  // namespace wr
