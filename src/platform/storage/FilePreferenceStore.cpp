#include "platform/storage/FilePreferenceStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/storage/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceFileFormat.h"

namespace wr {

namespace {
constexpr int kMaxAsideCopies = 100;
}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path path) : path_(std::move(path)) {
    const std::filesystem::path folder = path_.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Log::Error("Could not create the preference folder " + folder.string() + ": " +
                       ec.message());
        }
    }
    Load();
}

void FilePreferenceStore::Load() {
    std::string contents;
    std::string error;
    switch (AtomicFile::Read(path_, kMaxFileBytes, contents, error)) {
        case AtomicFile::ReadStatus::Missing:
            return;
        case AtomicFile::ReadStatus::Failed:
            MoveAside(LogLevel::Error, "could not be read (" + error + ")");
            return;
        case AtomicFile::ReadStatus::Ok:
            break;
    }
    std::string reason;
    auto entries = PreferenceFileFormat::Decode(contents, reason);
    if (!entries) {
        MoveAside(LogLevel::Warning, "is damaged (" + reason + ")");
        return;
    }
    values_.Assign(*entries);
}

// The one log line of a bad file. Its contents are never overwritten: the next save writes
// a fresh file in its place only after it has been renamed away.
void FilePreferenceStore::MoveAside(LogLevel level, const std::string& problem) {
    const std::string head = "Preference file " + path_.string() + " " + problem;
    std::filesystem::path aside;
    for (int i = 1; i <= kMaxAsideCopies; ++i) {
        std::filesystem::path candidate = path_;
        candidate += i == 1 ? std::string(".damaged") : ".damaged." + std::to_string(i);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) {
            aside = candidate;
            break;
        }
    }
    if (aside.empty()) {
        Log::Error(head + " and could not be moved aside (too many damaged copies); starting " +
                   "from defaults");
        return;
    }
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        Log::Error(head + " and could not be moved to " + aside.string() + " (" +
                   std::strerror(errno) + "); starting from defaults");
        return;
    }
    Log::Write(level, head + "; moved it to " + aside.string() + " and started from defaults");
}

bool FilePreferenceStore::Persist() {
    std::string error;
    if (AtomicFile::Replace(path_, PreferenceFileFormat::Encode(values_.Entries()), error)) {
        unsaved_ = false;
        return true;
    }
    unsaved_ = true;
    Log::Error("Could not save preferences to " + path_.string() + " (" + error +
               "); keeping the values in memory");
    return false;
}

int FilePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

std::string FilePreferenceStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    return values_.GetString(key, defaultValue);
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
    if (!values_.WouldChange(key, value) && !unsaved_) {
        return;
    }
    values_.SetInt(key, value);
    Persist();
}

void FilePreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!values_.WouldChange(key, value) && !unsaved_) {
        return;
    }
    values_.SetString(key, value);
    Persist();
}

bool FilePreferenceStore::HasKey(std::string_view key) const {
    return values_.HasKey(key);
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
    if (!values_.HasKey(key) && !unsaved_) {
        return;
    }
    values_.DeleteKey(key);
    Persist();
}

bool FilePreferenceStore::Save() {
    return unsaved_ ? Persist() : true;
}

std::vector<PreferenceStore::Entry> FilePreferenceStore::Entries() const {
    return values_.Entries();
}

}  // namespace wr
