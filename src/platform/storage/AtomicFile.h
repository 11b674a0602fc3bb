#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/FileCalls.h"

namespace wr {

// Whole-file reads and crash-safe whole-file replacement (POSIX).
class AtomicFile {
public:
    enum class ReadStatus {
        Ok,
        // No such file, or a folder on the way is missing or not a folder.
        Missing,
        // A regular file bigger than the caller accepts.
        TooLarge,
        // Exists but is no regular file (a folder, a device, a FIFO, a socket), cannot be
        // opened or read (permissions, a loop of symbolic links, an I/O error).
        Failed,
    };

    enum class SaveResult {
        Failed,
        // On the disk: survives a power cut.
        Durable,
        // Renamed into place, so every reader sees it, but the folder could not be flushed,
        // so a power cut may still bring back the previous contents.
        NotDurable,
    };

    // Writes a temporary file with a unique name beside the target, flushes it to the disk,
    // renames it over the target and flushes the folder: after a crash at any moment the
    // target holds either the old or the new contents in whole. A symbolic link is written
    // through: its final target is replaced and the link stays a link. Only a regular file (or
    // nothing) is ever replaced. On failure the target is untouched, the temporary file is
    // removed and `error` says what went wrong; `error` also says why a save is NotDurable.
    static SaveResult Save(const std::filesystem::path& path, std::string_view contents,
                           std::string& error, const FileCalls& calls = {});
    // Save, true when the new contents are in place (durable or not).
    static bool Replace(const std::filesystem::path& path, std::string_view contents,
                        std::string& error);

    // Never blocks (a FIFO is opened without waiting for a writer) and reads only a regular
    // file; `error` is set for TooLarge and Failed.
    static ReadStatus Read(const std::filesystem::path& path, std::size_t maxBytes,
                           std::string& contents, std::string& error);

    // The path that symbolic links lead to in the end (the path itself when it is no link,
    // including when it does not exist); empty, with `error` set, for a loop.
    static std::filesystem::path ResolveLinks(const std::filesystem::path& path,
                                              std::string& error);

    // Removes the temporary files that saves of `path` left behind when they were killed
    // (regular files only) and returns how many. Only safe while no other process can be
    // saving the same file, that is under its FileLock.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);
    // Whether a file name is one that a save of `path` writes before its rename.
    static bool IsTemporaryName(const std::filesystem::path& path, std::string_view name);
};

}  // namespace wr
