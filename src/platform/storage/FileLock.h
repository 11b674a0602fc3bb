#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace wr {

// An advisory lock shared by every process that writes one file: an exclusive flock() on
// "<file>.lock" beside it, so that a read-merge-write of the file by one process cannot
// interleave with another's. The lock file itself is never removed (removing it would let two
// processes lock two different files). The kernel drops the lock when its holder dies, so a
// killed process never leaves the file locked.
class FileLock {
public:
    // Waits up to `patience` for the lock; Held() says whether it was taken.
    FileLock(const std::filesystem::path& file, std::chrono::milliseconds patience);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock is not held.
    const std::string& Error() const { return error_; }

    static std::filesystem::path LockPath(const std::filesystem::path& file);

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace wr
