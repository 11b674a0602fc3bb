#pragma once

#include <unistd.h>

#include <cstddef>
#include <functional>

namespace wr {

// The system calls through which a file is written and made durable. Saves go through these so
// that a test can make the disk misbehave (write nothing, fail to flush, stall) the way a full,
// broken or slow disk does; the defaults are the plain POSIX calls.
struct FileCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write =
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    // Flushes a file's contents.
    std::function<int(int fd)> syncFile = [](int fd) { return ::fsync(fd); };
    // Flushes a folder, which makes a rename in it durable.
    std::function<int(int fd)> syncFolder = [](int fd) { return ::fsync(fd); };
};

}  // namespace wr
