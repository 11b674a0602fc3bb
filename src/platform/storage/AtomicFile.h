#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace wr {

// Whole-file reads and crash-safe whole-file replacement (POSIX).
class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    // Writes a temporary file beside the target, flushes it to the disk, renames it over the
    // target and flushes the folder: after a crash at any moment the target holds either the
    // old or the new contents in whole. On failure the target is untouched, the temporary file
    // is removed and `error` says what went wrong.
    static bool Replace(const std::filesystem::path& path, std::string_view contents,
                        std::string& error);

    // Missing when there is no such file (or a folder on the way is missing or not a folder);
    // Failed, with `error` set, when it exists but cannot be read, is not a regular file or is
    // bigger than maxBytes.
    static ReadStatus Read(const std::filesystem::path& path, std::size_t maxBytes,
                           std::string& contents, std::string& error);

    // The name that Replace writes before renaming.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace wr
