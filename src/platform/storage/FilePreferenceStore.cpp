/*
 * Keeps preferences in memory and merges changes into a file that other processes may write too.
 * Setters update values_ and record the key in changed_; WriteOnce later takes those keys, applies
 * them to what the file holds now and saves the result, on a writer thread or, in synchronous
 * mode, within the call. mutex_ guards the shared state and is not held during disk work; where
 * both locks are needed, the file lock is taken first. WriteOnce queues its log messages, and
 * Deliver sends them from the threads that call the store. Counters of changes and attempts tell
 * Save when its changes are on the file.
 */
#include "platform/storage/FilePreferenceStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileLock.h"

namespace wr {

namespace {

// Bounds the search for a free name in MoveAside; once all are taken, the damaged file stays where
// it is.
constexpr int kMaxAsideCopies = 100;
// Start-up waits at most this long for a writer in another process; past it the file is read
// without the lock, which atomic replacement makes safe.
constexpr std::chrono::milliseconds kLoadLockPatience{1000};
// Keys in log lines are cut to this, so that a huge or binary key stays one readable line.
constexpr std::size_t kLoggedKeyChars = 60;

// Cut before escaping, so the result can be longer than the limit. A key of 61 characters shows
// its first 60 and "...", one of 60 appears whole.
std::string KeyForLog(std::string_view key) {
    std::string escaped = PreferenceFileFormat::Escape(key.substr(0, kLoggedKeyChars));
    if (key.size() > kLoggedKeyChars) {
        escaped += "...";
    }
    return "\"" + escaped + "\"";
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path path)
    : FilePreferenceStore(std::move(path), Options{}) {}

// A folder that cannot be created is only logged; the store still works from memory, and later
// writes report their own failure.
FilePreferenceStore::FilePreferenceStore(std::filesystem::path path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
    const std::filesystem::path folder = path_.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Log::Error("Could not create the preference folder " + folder.string() + ": " +
                       ec.message());
        }
    }
    // Load may take values from the backup and mark them changed. In synchronous mode there is no
    // writer thread to store them, so they are written here, after Load has released the file lock
    // that WriteOnce needs.
    Load();
    WriteIfSynchronous();
}

// Saves before setting stop_, because the writer loop returns on stop_ even with changes pending.
// Without a started thread in asynchronous mode nothing was ever queued for writing. The last
// Deliver hands out what the final write reported.
FilePreferenceStore::~FilePreferenceStore() {
    if (options_.synchronous) {
        Save();
    } else if (writer_.joinable()) {
        Save();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        writer_.join();
    }
    Deliver();
}

// Reads once without the lock to learn whether the path is usable at all, then again under the
// lock for contents that no other process is changing. If the lock cannot be had in time, the
// first read is used.
void FilePreferenceStore::Load() {
    std::string error;
    std::string contents;
    const std::filesystem::path target = AtomicFile::ResolveLinks(path_, error);
    AtomicFile::ReadStatus status = target.empty()
                                        ? AtomicFile::ReadStatus::Failed
                                        : AtomicFile::Read(target, kMaxFileBytes, contents, error);
    // Held to the end of the start: under the lock no other process is half-way through a
    // save or a backup, so what is left of one is stale, and a damaged file can be moved aside
    // without losing a save made meanwhile.
    std::optional<FileLock> lock;
    // For an unreadable path no lock is taken, so no lock file is created beside something that
    // may not be a preference file.
    if (status != AtomicFile::ReadStatus::Failed) {
        lock.emplace(target, std::min(options_.lockPatience, kLoadLockPatience));
        if (lock->Held()) {
            AtomicFile::RemoveStaleTemporaries(target);
            // The backup is written through a temporary file of its own name.
            AtomicFile::RemoveStaleTemporaries(BackupOf(target));
            status = AtomicFile::Read(target, kMaxFileBytes, contents, error);
        }
        switch (status) {
            // No file yet: the store starts empty, and the backup is not consulted.
            case AtomicFile::ReadStatus::Missing:
                return;
            case AtomicFile::ReadStatus::TooLarge: {
                Message moved =
                    MoveAside(target, LogLevel::Error, "could not be read (" + error + ")");
                RestoreBackup(target, moved);
                Log::Write(moved.level, moved.text);
                return;
            }
            // Both are handled below, where a failure of the second read meets one of the first.
            case AtomicFile::ReadStatus::Failed:
            case AtomicFile::ReadStatus::Ok:
                break;
        }
    }
    // A non-empty problem_ switches writing off for the life of the store: MarkChanged starts no
    // writer, and Save returns false.
    if (status == AtomicFile::ReadStatus::Failed) {
        // Never renamed or replaced: it may be a folder or a device that is not ours at all.
        problem_ = "preference file " + path_.string() +
                   " is not a regular file that can be read (" + error + ")";
        // problem_ starts with a small "p" for use inside a sentence; here its first letter is
        // swapped for a capital.
        Log::Error("P" + problem_.substr(1) +
                   ": starting from defaults, kept in memory only; settings cannot be saved there");
        return;
    }
    std::string reason;
    auto entries = PreferenceFileFormat::Decode(contents, reason);
    if (!entries) {
        Message moved = MoveAside(target, LogLevel::Warning, "is damaged (" + reason + ")");
        RestoreBackup(target, moved);
        Log::Write(moved.level, moved.text);
        return;
    }
    // lineBytes_ is the running total of the encoded line sizes, kept so that a setter can check
    // the file limit without encoding the whole store.
    values_.Assign(*entries);
    for (const Entry& entry : *entries) {
        lineBytes_ += entry.kind == Kind::Int
                          ? PreferenceFileFormat::IntLineSize(entry.key, entry.intValue)
                          : PreferenceFileFormat::TextLineSize(entry.key, entry.text);
    }
    // Without the lock another start may be clearing away the temporaries; the backup there
    // is still a good copy, and the next start brings it up to date.
    if (lock && lock->Held()) {
        KeepBackup(target, contents);
    }
}

// A copy of the file as it was last read whole, beside it: the fall-back when one bad byte (a
// failing disk, a careless edit) would otherwise cost the jelly, the records and the settings.
void FilePreferenceStore::KeepBackup(const std::filesystem::path& target,
                                     const std::string& contents) const {
    const std::filesystem::path backup = BackupOf(target);
    std::string error;
    std::string kept;
    // An identical backup is not written again, so a start without changes costs one read instead
    // of a save.
    if (AtomicFile::Read(backup, kMaxFileBytes, kept, error) == AtomicFile::ReadStatus::Ok &&
        kept == contents) {
        return;
    }
    error.clear();
    if (AtomicFile::Save(backup, contents, error, options_.calls) ==
        AtomicFile::SaveResult::Failed) {
        Log::Warning("Could not keep a backup of the preferences in " + backup.string() + " (" +
                     error + ")");
    }
}

// Only when the damaged file is out of the way: the backup's values are then written as the new
// file at once, so that a start without a change does not leave the player on defaults.
bool FilePreferenceStore::RestoreBackup(const std::filesystem::path& target, Message& moved) {
    if (std::filesystem::exists(std::filesystem::symlink_status(target))) {
        return false;  // not moved aside: the next write merges with it as it is
    }
    const std::filesystem::path backup = BackupOf(target);
    std::string contents;
    std::string error;
    if (AtomicFile::Read(backup, kMaxFileBytes, contents, error) != AtomicFile::ReadStatus::Ok) {
        return false;
    }
    std::string reason;
    auto entries = PreferenceFileFormat::Decode(contents, reason);
    if (!entries) {
        moved.text += "; the backup " + backup.string() + " is damaged too (" + reason + ")";
        return false;
    }
    // MoveAside ends its message this way on success. The ending is no longer true once the backup
    // is used, so it is cut off and replaced.
    const std::string defaults = " and started from defaults";
    if (moved.text.ends_with(defaults)) {
        moved.text.resize(moved.text.size() - defaults.size());
    }
    moved.text += " and went back to the last good copy, " + backup.string();
    // The values were recovered, so even the Error of a file that was too large drops to a
    // warning.
    moved.level = LogLevel::Warning;
    // MarkChanged may start the writer thread on the first key, and that thread uses the same
    // values_, lineBytes_ and changed_. The mutex makes it wait until the loop has marked them
    // all.
    std::lock_guard lock(mutex_);
    values_.Assign(*entries);
    for (const Entry& entry : *entries) {
        lineBytes_ += entry.kind == Kind::Int
                          ? PreferenceFileFormat::IntLineSize(entry.key, entry.intValue)
                          : PreferenceFileFormat::TextLineSize(entry.key, entry.text);
        MarkChanged(entry.key);
    }
    return true;
}

// The one log line of a bad file. Its contents are never overwritten: the next save writes
// a fresh file in its place only after it has been renamed away.
FilePreferenceStore::Message FilePreferenceStore::MoveAside(const std::filesystem::path& file,
                                                            LogLevel level,
                                                            const std::string& problem) const {
    const std::string head = "Preference file " + path_.string() + " " + problem;
    std::filesystem::path aside;
    // rename() would silently replace an earlier copy, so a free name is looked for: ".damaged"
    // first, then ".damaged.2" up to ".damaged.100". symlink_status() makes a dangling link count
    // as taken.
    for (int i = 1; i <= kMaxAsideCopies; ++i) {
        std::filesystem::path candidate = file;
        candidate += i == 1 ? std::string(".damaged") : ".damaged." + std::to_string(i);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) {
            aside = candidate;
            break;
        }
    }
    if (aside.empty()) {
        return {LogLevel::Error, head + " and could not be moved aside (too many damaged " +
                                     "copies); starting from defaults"};
    }
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        return {LogLevel::Error, head + " and could not be moved to " + aside.string() + " (" +
                                     std::strerror(errno) + "); starting from defaults"};
    }
    return {level, head + "; moved it to " + aside.string() + " and started from defaults"};
}

// Zero means that the key is not stored, and SizeWith relies on this to tell a new line from a
// replaced one.
std::size_t FilePreferenceStore::LineBytesOf(std::string_view key) const {
    if (const int* number = values_.FindInt(key)) {
        return PreferenceFileFormat::IntLineSize(key, *number);
    }
    if (const std::string* text = values_.FindText(key)) {
        return PreferenceFileFormat::TextLineSize(key, *text);
    }
    return 0;
}

// With 3 keys in 60 line bytes, a new key of 12 gives 72 bytes in 4 lines, and replacing a line of
// 12 by one of 15 gives 63 bytes in 3. Subtracting first cannot wrap, since the old line is part
// of the total.
std::size_t FilePreferenceStore::SizeWith(std::size_t oldLineBytes, std::size_t lineBytes) const {
    const std::size_t count = values_.Count() + (oldLineBytes == 0 ? 1 : 0);
    return PreferenceFileFormat::FileSize(lineBytes_ - oldLineBytes + lineBytes, count);
}

// Must run before values_ changes, as the old line is measured there. The size goes back to the
// caller, which passes it on to Account or Refuse.
bool FilePreferenceStore::Fits(std::string_view key, std::size_t lineBytes,
                               std::size_t& oldLineBytes) const {
    oldLineBytes = LineBytesOf(key);
    return SizeWith(oldLineBytes, lineBytes) <= kMaxFileBytes;
}

// refused_ stays set until the next Save, which then returns false although nothing is left to
// write.
void FilePreferenceStore::Refuse(std::string_view key, std::size_t oldLineBytes,
                                 std::size_t lineBytes) {
    refused_ = true;
    Log::Error("Preference " + KeyForLog(key) + " not stored: the preference file would grow to " +
               std::to_string(SizeWith(oldLineBytes, lineBytes)) + " bytes, over its limit of " +
               std::to_string(kMaxFileBytes) + "; keeping the stored value");
}

void FilePreferenceStore::Account(std::size_t oldLineBytes, std::size_t lineBytes) {
    lineBytes_ = lineBytes_ - oldLineBytes + lineBytes;
}

// Call with mutex_ held and after values_ has its new state. The count rises even for a key
// already in the set, so that Save can tell a second change from the first. A new change also ends
// the pause that follows a failed write.
void FilePreferenceStore::MarkChanged(std::string_view key) {
    if (changed_.find(key) == changed_.end()) {
        changed_.emplace(key);
    }
    ++changeCount_;
    paused_ = false;
    if (problem_.empty() && !options_.synchronous) {
        StartWriter();
        wake_.notify_one();
    }
}

// Call without mutex_, since WriteOnce and Deliver both take it.
void FilePreferenceStore::WriteIfSynchronous() {
    if (!options_.synchronous || !problem_.empty()) {
        return;
    }
    bool pending = false;
    {
        std::lock_guard lock(mutex_);
        pending = !changed_.empty();
    }
    if (pending) {
        WriteOnce();
    }
    Deliver();
}

void FilePreferenceStore::StartWriter() {
    if (!writer_.joinable()) {
        writer_ = std::thread(&FilePreferenceStore::WriterLoop, this);
    }
}

void FilePreferenceStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        // After a failure the writer sleeps until a change clears paused_ or Save asks for a
        // further attempt. If attempt 3 failed, Save sets wantedAttempt_ to 4 and 3 < 4 lets one
        // write through; should that fail too, 4 < 4 is false and the thread sleeps again instead
        // of spinning on a broken disk.
        wake_.wait(lock, [this] {
            return stop_ || (!changed_.empty() && (!paused_ || attemptsStarted_ < wantedAttempt_));
        });
        if (stop_) {
            return;
        }
        // Released for the disk work, so that getters and setters do not wait for it; WriteOnce
        // takes the mutex itself for its two short steps.
        lock.unlock();
        WriteOnce();
        lock.lock();
    }
}

// One read-merge-write under the file's lock. Only this process's changed keys are applied
// to what the file holds now, so another process's keys survive; when there is no readable
// file to merge with, every value this store holds is written.
void FilePreferenceStore::WriteOnce() {
    if (options_.synchronous && options_.beforeWrite) {
        options_.beforeWrite();
    }
    std::string error;
    std::vector<Message> notes;
    const std::filesystem::path target = AtomicFile::ResolveLinks(path_, error);
    bool ok = !target.empty();
    std::optional<FileLock> fileLock;
    std::optional<std::vector<Entry>> onDisk;
    if (ok) {
        fileLock.emplace(target, options_.lockPatience);
        if (!fileLock->Held()) {
            error = fileLock->Error();
            ok = false;
        }
    }
    if (ok) {
        std::string contents;
        switch (AtomicFile::Read(target, kMaxFileBytes, contents, error)) {
            case AtomicFile::ReadStatus::Ok: {
                std::string reason;
                onDisk = PreferenceFileFormat::Decode(contents, reason);
                if (!onDisk) {
                    // Collected instead of logged, because this may run on the writer thread;
                    // Deliver logs them later.
                    notes.push_back(
                        MoveAside(target, LogLevel::Warning, "is damaged (" + reason + ")"));
                }
                break;
            }
            // onDisk stays empty, which below means writing all values instead of a merge.
            case AtomicFile::ReadStatus::Missing:
                break;
            case AtomicFile::ReadStatus::TooLarge:
                notes.push_back(
                    MoveAside(target, LogLevel::Error, "could not be read (" + error + ")"));
                break;
            // Not replaced: the attempt fails and its keys go back to changed_ at the end.
            case AtomicFile::ReadStatus::Failed:
                error = target.string() + " cannot be read (" + error + ")";
                ok = false;
                break;
        }
    }

    std::uint64_t attempt = 0;
    std::uint64_t covered = 0;
    std::set<std::string, std::less<>> keys;
    std::map<std::string, Adding, std::less<>> adds;
    std::map<std::string, int, std::less<>> addedValues;  // the sums as written
    std::vector<Change> changes;
    std::vector<Entry> everything;
    {
        // Snapshot of the work. Swapping leaves empty sets behind, in which changes made during
        // the save gather for the next attempt. It happens even when the steps above failed, so
        // that the attempt gets a number and Save can see it fail.
        std::lock_guard lock(mutex_);
        attempt = ++attemptsStarted_;
        covered = changeCount_;
        keys.swap(changed_);
        adds.swap(adds_);
        if (ok && onDisk) {
            for (const std::string& key : keys) {
                Change change;
                change.key = key;
                // Looked up before the values: a pending addition is applied to the number on the
                // disk, not written as the sum in memory.
                if (auto added = adds.find(key); added != adds.end()) {
                    change.added = true;
                    change.adding = added->second;
                } else if (const int* number = values_.FindInt(key)) {
                    change.entry = {key, Kind::Int, *number, {}};
                } else if (const std::string* text = values_.FindText(key)) {
                    change.entry = {key, Kind::Text, 0, *text};
                } else {
                    // Changed but no longer stored can only mean deleted, so the key is removed
                    // from the file as well.
                    change.erased = true;
                }
                changes.push_back(std::move(change));
            }
        } else if (ok) {
            everything = values_.Entries();
        }
    }

    AtomicFile::SaveResult result = AtomicFile::SaveResult::Failed;
    if (ok) {
        MemoryPreferenceStore merged;
        if (onDisk) {
            merged.Assign(*onDisk);
            for (const Change& change : changes) {
                if (change.erased) {
                    merged.DeleteKey(change.key);
                } else if (change.added) {
                    // Memory held 10 and 5 was added, while another process raised the file's
                    // number to 20: the merge writes 25, where writing memory's 15 would lose the
                    // other's increase. A key absent from the file counts from 0.
                    const int sum = Clamped(merged.GetInt(change.key, 0), change.adding.delta,
                                            change.adding.minimum, change.adding.maximum);
                    merged.SetInt(change.key, sum);
                    addedValues.emplace(change.key, sum);
                } else if (change.entry.kind == Kind::Int) {
                    merged.SetInt(change.key, change.entry.intValue);
                } else {
                    merged.SetString(change.key, change.entry.text);
                }
            }
        } else {
            merged.Assign(everything);
        }
        const std::string text = PreferenceFileFormat::Encode(merged.Entries());
        // Setters check only this store's own keys against the limit, so keys merged in from the
        // file can still push it over. The result then stays Failed and the file is left as it is.
        if (text.size() > kMaxFileBytes) {
            error = "with the keys that other processes stored the file would be " +
                    std::to_string(text.size()) + " bytes, over its limit of " +
                    std::to_string(kMaxFileBytes);
        } else {
            result = AtomicFile::Save(target, text, error, options_.calls);
        }
    }
    // The save is complete, so other processes need not wait for the bookkeeping below.
    fileLock.reset();

    {
        std::lock_guard lock(mutex_);
        for (Message& note : notes) {
            messages_.push_back(std::move(note));
        }
        if (result == AtomicFile::SaveResult::Failed) {
            // Puts the amounts back for the next attempt: 5 from this one and 3 added meanwhile
            // become 8.
            for (auto& [key, adding] : adds) {
                // A key set since is written whole; one added to since adds both amounts.
                if (changed_.count(key) != 0 && adds_.count(key) == 0) {
                    continue;
                }
                Adding& pending = adds_[key];
                pending.delta += adding.delta;
                pending.minimum = adding.minimum;
                pending.maximum = adding.maximum;
            }
            // Only after the loop above, which takes a key in changed_ as changed since the
            // snapshot; merged earlier, this attempt's own keys would pass that test.
            changed_.merge(keys);
            lastFailedAttempt_ = attempt;
            paused_ = true;
            // One message for a run of failures, not one for each retry.
            if (!failing_) {
                failing_ = true;
                messages_.push_back(
                    {LogLevel::Error, "Could not save preferences to " + path_.string() + " (" +
                                          error + "); keeping the values in memory and trying " +
                                          "again at the next change"});
            }
        } else {
            // Memory follows what the file holds now, plus what was added here since.
            for (const auto& [key, sum] : addedValues) {
                if (changed_.count(key) != 0 && adds_.count(key) == 0) {
                    continue;  // set since: that value stands
                }
                // Another process may have moved the number, so memory takes the written sum: with
                // 25 on the disk and 3 added during the save, it becomes 28, and the 3 stays
                // pending for the next write.
                auto pending = adds_.find(key);
                Replace(key, pending == adds_.end()
                                 ? sum
                                 : Clamped(sum, pending->second.delta, pending->second.minimum,
                                           pending->second.maximum));
            }
            // Set to the count at the snapshot, not the present one, so that changes made during
            // the save still count as unsaved.
            savedCount_ = covered;
            wroteSinceDelivery_ = true;
            if (failing_) {
                failing_ = false;
                messages_.push_back(
                    {LogLevel::Info, "Preferences saved to " + path_.string() + " again"});
            }
            // Warns once when durability is lost and stays quiet until a durable save has come
            // between.
            if (result == AtomicFile::SaveResult::NotDurable && !notDurable_) {
                messages_.push_back(
                    {LogLevel::Warning, "Preferences saved to " + path_.string() +
                                            " but not yet durable (" + error +
                                            "): a power cut now may bring back earlier values"});
            }
            notDurable_ = result == AtomicFile::SaveResult::NotDurable;
        }
    }
    // Sent after success and failure alike, because Save waits for either.
    done_.notify_all();
}

// Takes messages and flag under the mutex but logs and calls back without it, so neither holds up
// the writer. Several writes since the last delivery lead to a single afterWrite call.
void FilePreferenceStore::Deliver() {
    std::vector<Message> messages;
    bool wrote = false;
    {
        std::lock_guard lock(mutex_);
        messages.swap(messages_);
        wrote = std::exchange(wroteSinceDelivery_, false);
    }
    for (const Message& message : messages) {
        Log::Write(message.level, message.text);
    }
    if (wrote && options_.afterWrite) {
        options_.afterWrite();
    }
}

// Even a read needs the mutex, as the writer thread can replace a number after a merge.
int FilePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.GetInt(key, defaultValue);
}

std::string FilePreferenceStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.GetString(key, defaultValue);
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
    Deliver();
    {
        std::lock_guard lock(mutex_);
        if (!values_.WouldChange(key, value)) {
            return;
        }
        const std::size_t line = PreferenceFileFormat::IntLineSize(key, value);
        std::size_t oldLine = 0;
        // Checked before anything is stored, so a refused value leaves memory, totals and pending
        // changes as they were.
        if (!Fits(key, line, oldLine)) {
            Refuse(key, oldLine, line);
            return;
        }
        values_.SetInt(key, value);
        Account(oldLine, line);
        // A set overrides earlier additions. Left in place, they would make WriteOnce add to the
        // file's number instead of writing this value.
        EraseAdding(key);
        MarkChanged(key);
    }
    WriteIfSynchronous();
}

void FilePreferenceStore::AddInt(std::string_view key, std::int64_t delta, int minimum,
                                 int maximum) {
    Deliver();
    {
        std::lock_guard lock(mutex_);
        const int* number = values_.FindInt(key);
        const int value = Clamped(number != nullptr ? *number : 0, delta, minimum, maximum);
        // Only an amount of zero is dropped. One that the bounds cancel in memory is still
        // recorded, because the file may hold another number by now: with 100 of at most 100 here
        // and 90 in the file, adding 5 still counts there.
        if (number != nullptr && *number == value && delta == 0) {
            return;
        }
        const std::size_t line = PreferenceFileFormat::IntLineSize(key, value);
        std::size_t oldLine = 0;
        if (!Fits(key, line, oldLine)) {
            Refuse(key, oldLine, line);
            return;
        }
        // After a set that is not written yet, the sum is written whole like that set.
        const bool setSince = changed_.count(key) != 0 && adds_.count(key) == 0;
        if (!setSince) {
            auto it = adds_.find(key);
            if (it == adds_.end()) {
                it = adds_.emplace(std::string(key), Adding{}).first;
            }
            // Amounts add up until they are written, while the bounds are those of the latest
            // call.
            it->second.delta += delta;
            it->second.minimum = minimum;
            it->second.maximum = maximum;
        }
        values_.SetInt(key, value);
        Account(oldLine, line);
        MarkChanged(key);
    }
    WriteIfSynchronous();
}

// Does not mark the key as changed, because the value comes from what was just written; marking it
// would cause another write.
void FilePreferenceStore::Replace(std::string_view key, int value) {
    const std::size_t oldLine = LineBytesOf(key);
    values_.SetInt(key, value);
    Account(oldLine, PreferenceFileFormat::IntLineSize(key, value));
}

void FilePreferenceStore::EraseAdding(std::string_view key) {
    if (auto it = adds_.find(key); it != adds_.end()) {
        adds_.erase(it);
    }
}

void FilePreferenceStore::SetString(std::string_view key, std::string_view value) {
    Deliver();
    {
        std::lock_guard lock(mutex_);
        if (!values_.WouldChange(key, value)) {
            return;
        }
        const std::size_t line = PreferenceFileFormat::TextLineSize(key, value);
        std::size_t oldLine = 0;
        if (!Fits(key, line, oldLine)) {
            Refuse(key, oldLine, line);
            return;
        }
        values_.SetString(key, value);
        Account(oldLine, line);
        EraseAdding(key);
        MarkChanged(key);
    }
    WriteIfSynchronous();
}

bool FilePreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.HasKey(key);
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
    Deliver();
    {
        std::lock_guard lock(mutex_);
        if (!values_.HasKey(key)) {
            return;
        }
        // Before the deletion, since LineBytesOf measures the value still stored.
        Account(LineBytesOf(key), 0);
        values_.DeleteKey(key);
        EraseAdding(key);
        // The key goes into changed_ without a value, which WriteOnce takes as a deletion.
        MarkChanged(key);
    }
    WriteIfSynchronous();
}

// True when every change made before the call is on the file and no value was refused since the
// last Save. After a failure it tries once more instead of waiting for the next change.
bool FilePreferenceStore::Save() {
    Deliver();
    if (!problem_.empty()) {
        return false;
    }
    if (options_.synchronous) {
        bool refused = false;
        std::uint64_t target = 0;
        {
            std::lock_guard lock(mutex_);
            // Read and cleared together, so one refusal fails one Save, not all later ones.
            refused = std::exchange(refused_, false);
            target = changeCount_;
        }
        if (SavedCount() < target) {
            WriteOnce();  // a failed write keeps its keys for the next change or Save()
        }
        Deliver();
        return SavedCount() >= target && !refused;
    }
    bool saved = true;
    {
        std::unique_lock lock(mutex_);
        const bool refused = std::exchange(refused_, false);
        const std::uint64_t target = changeCount_;
        if (savedCount_ < target) {
            StartWriter();
            // An attempt already under way may have taken its keys before the last change,
            // so it is the next one, started after this call, that must be waited for.
            const std::uint64_t started = attemptsStarted_;
            // With attempt 7 running, attempt 8 is asked for. A failure of 7 does not end the
            // wait, a failure of 8 does, and either one ends it by succeeding with all changes up
            // to the target. The maximum keeps a request by another caller from being lowered.
            wantedAttempt_ = std::max(wantedAttempt_, started + 1);
            wake_.notify_one();
            done_.wait(lock, [&] { return savedCount_ >= target || lastFailedAttempt_ > started; });
        }
        saved = savedCount_ >= target && !refused;
    }
    Deliver();
    return saved;
}

// Takes mutex_, so it must not be called with it held; Save uses it outside its locked block.
std::uint64_t FilePreferenceStore::SavedCount() const {
    std::lock_guard lock(mutex_);
    return savedCount_;
}

std::vector<PreferenceStore::Entry> FilePreferenceStore::Entries() const {
    std::lock_guard lock(mutex_);
    return values_.Entries();
}

// Needs no mutex: problem_ is set only in Load, which the constructor runs, and does not change
// afterwards.
std::string FilePreferenceStore::Problem() const {
    return problem_;
}

}  // namespace wr
