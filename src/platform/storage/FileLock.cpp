/*
 * Takes an exclusive flock() on a file beside the one to protect, trying again every few
 * milliseconds until the caller's patience runs out. The descriptor doubles as the state: it is
 * kept only while the lock is held, and the destructor gives it back.
 */
#include "platform/storage/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace wr {

namespace {
constexpr std::chrono::milliseconds kRetryInterval{2};
}  // namespace

std::filesystem::path FileLock::LockPath(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds patience) {
    const std::filesystem::path path = LockPath(file);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error_ = "cannot open the lock file " + path.string() + ": " + std::strerror(errno);
        return;
    }
    // Polled rather than blocking, so that a process that hangs holding the lock costs the
    // others a bounded wait and an error instead of a hung writer.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = "cannot lock " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return;
        }
        // Checked after an attempt, so even a patience of zero tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = "another process has held the lock " + path.string() + " for over " +
                     std::to_string(patience.count()) + " ms";
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
    // Set last: each failure above leaves fd_ at -1, so Held() is false and the destructor has
    // nothing to release.
    fd_ = fd;
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

}  // namespace wr
