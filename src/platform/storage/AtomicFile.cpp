/*
 * Replaces and reads whole files through POSIX calls. A save follows links to the real target,
 * fills a uniquely named file beside it, flushes and closes that, renames it over the target and
 * then flushes the folder; this order keeps a crash from exposing half a file. A failure up to the
 * rename removes the temporary file and leaves the target alone, while a failed folder flush
 * afterwards only lowers the result. The functions share no state and report through their return
 * value and `error`. Writing and flushing go through FileCalls, the other steps straight to the
 * system.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace wr {

namespace {

// Linux's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;
// Save builds names from these two and IsTemporaryName recognises them, so a change here also
// makes leftovers in the old form unrecognised.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryUniqueChars = 6;  // the XXXXXX of mkstemp

std::string Describe(const char* what, const std::filesystem::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// Loops because write() may take only part of the data: of 10000 bytes, a first call that takes
// 4096 leaves 5904 for the next. Empty data succeeds without a call.
bool WriteAll(int fd, std::string_view data, const FileCalls& calls, std::string& error) {
    while (!data.empty()) {
        const ssize_t n = calls.write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            return false;
        }
        // Nothing written and no error: retrying would spin forever on a disk that takes
        // nothing.
        if (n == 0) {
            error = "the disk took no bytes";
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable.
bool SyncFolder(const std::filesystem::path& folder, const FileCalls& calls, std::string& error) {
    // A bare file name has an empty parent path, which open() would reject; the current folder is
    // meant.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot open folder", dir, errno);
        return false;
    }
    // Some file systems cannot sync a folder and say so with EINVAL; the rename stands.
    if (calls.syncFolder(fd) != 0 && errno != EINVAL) {
        error = Describe("cannot flush folder", dir, errno);
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

// Follows one link per pass, so that Save can work beside the real file instead of beside the
// link. Pass 0 looks at the path itself, so a chain of 40 links still resolves on the last pass,
// and a 41st is reported as a loop.
std::filesystem::path AtomicFile::ResolveLinks(const std::filesystem::path& path,
                                               std::string& error) {
    std::filesystem::path current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            // Not there (yet) or no link: this is where the file is.
            return current;
        }
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec) {
            error = "cannot read the link " + current.string() + ": " + ec.message();
            return {};
        }
        // A relative target counts from the link's own folder: /a/b pointing to c/d leads to
        // /a/c/d.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    error = std::string("a loop of symbolic links at ") + path.string();
    return {};
}

bool AtomicFile::IsTemporaryName(const std::filesystem::path& path, std::string_view name) {
    const std::string base = path.filename().string();
    if (name == base + ".tmp") {
        return true;  // the fixed name that earlier versions wrote
    }
    const std::string prefix = base + std::string(kTemporaryInfix);
    // The length must match as well as the prefix: for "prefs" the prefix has 10 characters, so
    // "prefs.tmp-a1B2c3" with 16 passes and "prefs.tmp-old" with 13 does not.
    return name.size() == prefix.size() + kTemporaryUniqueChars && name.starts_with(prefix);
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    int removed = 0;
    // A folder that cannot be listed, or not to its end, stops the loop; the caller just gets the
    // count so far.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path candidate = it->path();
        struct stat info {};
        // lstat() judges the entry itself, so a symbolic link with a matching name stays.
        if (IsTemporaryName(path, candidate.filename().string()) &&
            ::lstat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(candidate.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

AtomicFile::SaveResult AtomicFile::Save(const std::filesystem::path& path,
                                        std::string_view contents, std::string& error,
                                        const FileCalls& calls) {
    const std::filesystem::path target = ResolveLinks(path, error);
    if (target.empty()) {
        return SaveResult::Failed;
    }
    // For a file that does not exist yet; an existing one hands its permission bits on to its
    // replacement.
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            error = target.string() + " is " + KindOf(existing.st_mode) + ", not replaced";
            return SaveResult::Failed;
        }
        mode = existing.st_mode & 07777;
    }

    // Beside the target because rename() works only within one file system. mkostemp() overwrites
    // the X characters in place, so `temp` then holds the real name.
    std::string temp = target.string();
    temp += kTemporaryInfix;
    temp.append(kTemporaryUniqueChars, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot create a temporary file beside", target, errno);
        return SaveResult::Failed;
    }
    // The message is built before this runs, since close() and unlink() may overwrite errno.
    const auto fail = [&](const std::string& what) {
        error = what;
        ::close(fd);
        ::unlink(temp.c_str());
        return SaveResult::Failed;
    };
    // mkostemp() makes the file accessible to its owner only, so without this step a save would
    // narrow the target's mode.
    if (::fchmod(fd, mode) != 0) {
        return fail(Describe("cannot set the mode of", temp, errno));
    }
    std::string writeError;
    if (!WriteAll(fd, contents, calls, writeError)) {
        return fail("cannot write " + temp + ": " + writeError);
    }
    // Must come before the rename: otherwise a power cut could leave the target's name on an empty
    // or partial file.
    if (calls.syncFile(fd) != 0) {
        return fail(Describe("cannot flush", temp, errno));
    }
    // Does not use fail(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        error = Describe("cannot close", temp, errno);
        ::unlink(temp.c_str());
        return SaveResult::Failed;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = Describe("cannot rename onto", target, errno);
        ::unlink(temp.c_str());
        return SaveResult::Failed;
    }
    // The new contents are already in place here, so a failed flush can no longer make the save
    // Failed.
    return SyncFolder(target.parent_path(), calls, error) ? SaveResult::Durable
                                                          : SaveResult::NotDurable;
}

bool AtomicFile::Replace(const std::filesystem::path& path, std::string_view contents,
                         std::string& error) {
    return Save(path, contents, error) != SaveResult::Failed;
}

// `contents` counts only with Ok. Missing leaves `error` as it was, since an absent file is an
// ordinary outcome.
AtomicFile::ReadStatus AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string& contents, std::string& error) {
    contents.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadStatus::Missing;
        }
        error = std::strerror(errno);
        return ReadStatus::Failed;
    }
    // Asked of the open descriptor, so the type and size belong to the very file that is read,
    // even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = KindOf(info.st_mode);
        ::close(fd);
        return ReadStatus::Failed;
    }
    const auto tooLarge = [&] {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        contents.clear();
        return ReadStatus::TooLarge;
    };
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) {
            break;
        }
        // Checked again as bytes arrive, because the file may grow after fstat(). Exactly maxBytes
        // is still accepted.
        if (contents.size() + static_cast<std::size_t>(n) > maxBytes) {
            return tooLarge();
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace wr
