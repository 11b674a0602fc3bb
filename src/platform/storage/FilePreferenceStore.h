#pragma once

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/LogLevel.h"
#include "platform/storage/FileCalls.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/storage/PreferenceFileFormat.h"

namespace wr {

// Preferences kept in one file, read once at start and rewritten whole by a writer thread of
// its own, so that no frame waits on the disk: a change updates memory at once and the writer
// puts the latest values on the disk soon after; Save() waits until they are there.
//
// - Every write replaces the file atomically (AtomicFile): a crash or power cut at any moment
//   leaves the previous or the new file, never a mix.
// - Several processes may share the file (the game and a designer tool, two game windows):
//   each write takes the file's lock, reads the file again and applies only the keys that this
//   store changed, so keys that another process changed in the meantime are kept.
// - AddInt is kept as a change by an amount (a jelly balance earned or spent), applied under
//   the lock to what the file holds then: two game windows on one file both keep their gains.
// - Every good read at start is copied to "<file>.bak". A file that fails its checks is moved
//   aside to "<file>.damaged" (so a person can still recover it) and the store starts from the
//   backup, or from defaults when there is none, with one log line.
// - A path that is no regular file (a folder, a device, a FIFO), that cannot be read or that
//   is a loop of links is never touched: the store keeps its values in memory only, says so
//   once, and Problem() says why. A link to a file is written through to its target.
// - A change that would make the file larger than the reader accepts is refused, with an
//   error, and the stored value stays.
// - When a write fails the values stay in memory, one error is logged for the whole run of
//   failures, and the next change or Save() tries again.
//
// A build without threads (the browser's) writes on the caller's thread instead, inside each
// change and Save(); Options::afterWrite follows every write that reached the file.
//
// The writer thread never logs itself (the log is single-threaded): its lines come out on the
// owner's thread at the next change or Save().
class FilePreferenceStore : public PreferenceStore {
public:
    struct Options {
        FileCalls calls;
        // How long a write waits for another process to let go of the file's lock.
        std::chrono::milliseconds lockPatience{5000};
        // Writes inside each change and Save() on the caller's thread instead of on a writer
        // thread: for a build without threads (WR_PREFS_SYNCHRONOUS, the browser's).
        bool synchronous = kSynchronousByDefault;
        // Called on the owner's thread after a write reached the file (the browser copies its
        // in-memory file system to lasting storage there).
        std::function<void()> afterWrite;
        // In synchronous mode, called before each write reads the file (the browser brings in
        // the latest file that another tab of the game stored, so that this write merges onto it).
        std::function<void()> beforeWrite;
    };

#if defined(WR_PREFS_SYNCHRONOUS) && WR_PREFS_SYNCHRONOUS
    static constexpr bool kSynchronousByDefault = true;
#else
    static constexpr bool kSynchronousByDefault = false;
#endif

    // Creates the file's folder when missing and reads the file, if there is one.
    explicit FilePreferenceStore(std::filesystem::path path);
    FilePreferenceStore(std::filesystem::path path, Options options);
    // Saves what is still unsaved and waits for it.
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void AddInt(std::string_view key, std::int64_t delta, int minimum = INT_MIN,
                int maximum = INT_MAX) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    // Waits until every change so far is on the disk; false when it could not be written, when
    // the path cannot be used, or when a change since the last Save() was refused.
    bool Save() override;
    std::vector<Entry> Entries() const override;
    std::string Problem() const override;

    const std::filesystem::path& Path() const {
        return path_;
    }
    // Where the last good file read at start is kept.
    static std::filesystem::path BackupOf(const std::filesystem::path& file) {
        std::filesystem::path backup = file;
        backup += ".bak";
        return backup;
    }

    static constexpr std::size_t kMaxFileBytes = PreferenceFileFormat::kMaxFileBytes;

private:
    struct Adding {
        std::int64_t delta = 0;
        int minimum = INT_MIN;
        int maximum = INT_MAX;
    };
    struct Change {
        std::string key;
        bool erased = false;
        bool added = false;  // by adding.delta to the file's value, not set to entry
        Adding adding;
        Entry entry;
    };
    struct Message {
        LogLevel level;
        std::string text;
    };

    void Load();
    // After a damaged file was moved aside: the entries of the backup, if it reads.
    bool RestoreBackup(const std::filesystem::path& target, Message& moved);
    void KeepBackup(const std::filesystem::path& target, const std::string& contents) const;
    // Under mutex_: sets a key's value in memory with its line size accounted.
    void Replace(std::string_view key, int value);
    void EraseAdding(std::string_view key);
    // Renames a damaged file away; returns the log line that says so.
    Message MoveAside(const std::filesystem::path& file, LogLevel level,
                      const std::string& problem) const;
    // Under mutex_: whether the file would stay within its limit with the key's line replaced
    // by one of `lineBytes` (0: removed), and the line size the key has now.
    bool Fits(std::string_view key, std::size_t lineBytes, std::size_t& oldLineBytes) const;
    std::size_t LineBytesOf(std::string_view key) const;
    // Under mutex_: the file's size with the key's line of `oldLineBytes` (0: none) replaced.
    std::size_t SizeWith(std::size_t oldLineBytes, std::size_t lineBytes) const;
    void Refuse(std::string_view key, std::size_t oldLineBytes, std::size_t lineBytes);
    void Account(std::size_t oldLineBytes, std::size_t lineBytes);
    void MarkChanged(std::string_view key);
    void StartWriter();
    void WriterLoop();
    void WriteOnce();
    // In synchronous mode: the write that a change outside the lock asks for.
    void WriteIfSynchronous();
    std::uint64_t SavedCount() const;
    void Deliver();

    const std::filesystem::path path_;
    const Options options_;
    std::string problem_;  // set while loading, constant afterwards

    mutable std::mutex mutex_;
    MemoryPreferenceStore values_;
    std::size_t lineBytes_ = 0;                   // the encoded lines of values_, summed
    std::set<std::string, std::less<>> changed_;  // changed and not yet written
    // The changed keys whose only changes are additions, and the sum to add to the file's value.
    std::map<std::string, Adding, std::less<>> adds_;
    std::uint64_t changeCount_ = 0;
    std::uint64_t savedCount_ = 0;  // changes covered by the last good write
    std::uint64_t attemptsStarted_ = 0;
    std::uint64_t lastFailedAttempt_ = 0;
    std::uint64_t wantedAttempt_ = 0;  // Save() waits for this attempt
    bool paused_ = false;              // after a failure, until the next change or Save()
    bool stop_ = false;
    bool failing_ = false;
    bool notDurable_ = false;
    bool refused_ = false;
    bool wroteSinceDelivery_ = false;
    std::vector<Message> messages_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::thread writer_;
};

}  // namespace wr
