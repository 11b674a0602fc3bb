/*
 * Finds resource texts under a root folder by trying a fixed list of extensions behind the given
 * path. LoadText refuses a path that could leave the root, then takes the first match from
 * FindExisting and returns its whole contents. When that yields nothing, WhyNot walks the same
 * candidates again and puts the first obstacle into words. Resolve shares the search but always
 * gives a path, even for a file that does not exist yet.
 */
#include "platform/storage/FolderResourceStore.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace wr {

namespace {
// Order is priority: the path as given comes first, so a caller may also spell out the extension,
// and "a.csv" wins over "a.xml".
constexpr const char* kExtensions[] = {"", ".csv", ".xml", ".txt", ".json"};

// Resource paths come from code and config; still, never let one climb out of the root.
bool IsSafeRelative(std::string_view path) {
    // A leading slash has to go because joining an absolute path to the root with operator/ would
    // drop the root.
    if (path.empty() || path.front() == '/' || path.front() == '\\') {
        return false;
    }
    std::filesystem::path p{std::string(path)};
    for (const auto& part : p) {
        // Whole parts are compared, so "a..b" passes while "a/../b" is refused even though it
        // would stay inside.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The first of the known extensions under which the resource exists; empty when none does.
std::filesystem::path FindExisting(const std::filesystem::path& root, std::string_view path) {
    for (const char* ext : kExtensions) {
        // The extension is appended, not substituted: "v1.2" becomes "v1.2.csv".
        std::filesystem::path candidate = root / (std::string(path) + ext);
        std::error_code ec;
        // With the error code, a failed check counts as no match instead of throwing; a folder
        // "levels" is passed over and "levels.csv" still found.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}
}  // namespace

FolderResourceStore::FolderResourceStore(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path FolderResourceStore::Resolve(std::string_view path,
                                                   std::string_view defaultExtension) const {
    std::filesystem::path found = FindExisting(root_, path);
    if (!found.empty()) {
        return found;
    }
    // With nothing found, "level" and ".csv" give root/level.csv.
    return root_ / (std::string(path) + std::string(defaultExtension));
}

std::string FolderResourceStore::WhyNot(std::string_view path) const {
    if (!IsSafeRelative(path)) {
        return std::string(path) + " is not a path inside the game's files";
    }
    for (const char* ext : kExtensions) {
        const std::filesystem::path candidate = root_ / (std::string(path) + ext);
        std::error_code ec;
        // Looks at the link itself, so a link whose target is missing still counts as present and
        // is reported below.
        const std::filesystem::file_status linkStatus =
            std::filesystem::symlink_status(candidate, ec);
        if (ec || !std::filesystem::exists(linkStatus)) {
            continue;
        }
        const std::filesystem::file_status status = std::filesystem::status(candidate, ec);
        // Tested before the general error check, which would otherwise call a loop a link to
        // nothing.
        if (ec == std::errc::too_many_symbolic_link_levels) {
            return candidate.string() + " is a loop of symbolic links";
        }
        if (ec || !std::filesystem::exists(status)) {
            return candidate.string() + " is a link to nothing" +
                   (ec ? " (" + ec.message() + ")" : std::string());
        }
        if (std::filesystem::is_directory(status)) {
            return candidate.string() + " is a folder, not a file";
        }
        if (!std::filesystem::is_regular_file(status)) {
            return candidate.string() + " is not a regular file";
        }
        std::ifstream in(candidate, std::ios::binary);
        if (!in) {
            return candidate.string() + " cannot be read (" + std::strerror(errno) + ")";
        }
    }
    return "there is no file " + (root_ / path).string() + ".csv";
}

std::optional<std::string> FolderResourceStore::LoadText(std::string_view path) const {
    if (!IsSafeRelative(path)) {
        Log::Error(std::string("Resource path rejected: ") + std::string(path));
        return std::nullopt;
    }
    const std::filesystem::path found = FindExisting(root_, path);
    if (found.empty()) {
        return std::nullopt;
    }
    std::ifstream in(found, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty string, which callers can tell from the nullopt of a missing
    // one.
    text << in.rdbuf();
    return text.str();
}

}  // namespace wr
