/*
 * Works out where the preference file lives. The overload without parameters gathers the
 * environment, the user database and the fallback folders; the other one picks the first usable
 * candidate from them.
 */
#include "app/DefaultPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"

namespace {

constexpr std::string_view kAppFolder = "whisker-rain";
constexpr std::string_view kFileName = "prefs.txt";

// An absolute folder that is not the root folder itself.
bool Usable(const std::filesystem::path& folder) {
    // Normalising works on the text alone, without touching the disk: "/home/.." becomes "/",
    // whose relative part is empty, so it is refused like "/" itself.
    return folder.is_absolute() && !folder.lexically_normal().relative_path().empty();
}

bool Usable(const char* value) {
    return value != nullptr && Usable(std::filesystem::path(value));
}

// HOME can be unset under service managers; the password database still knows.
const char* HomeFolder() {
    const char* home = std::getenv("HOME");
    if (Usable(home)) {
        return home;
    }
    // The entry lives in static storage that a later getpw call may overwrite, so the returned
    // pointer is for immediate use.
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

}  // namespace

std::filesystem::path DefaultPreferencePath(const char* xdgDataHome, const char* home,
                                            const std::filesystem::path& current,
                                            const std::filesystem::path& temporary) {
    if (Usable(xdgDataHome)) {
        return std::filesystem::path(xdgDataHome) / kAppFolder / kFileName;
    }
    if (Usable(home)) {
        return std::filesystem::path(home) / ".local" / "share" / kAppFolder / kFileName;
    }
    // The fallback folders may be shared between users, so the user id keeps their files apart: id
    // 1000 gives "whisker-rain-1000".
    const std::string perUser = std::string(kAppFolder) + "-" + std::to_string(::getuid());
    if (Usable(current)) {
        return current / perUser / kFileName;
    }
    return (Usable(temporary) ? temporary : std::filesystem::path("/tmp")) / perUser / kFileName;
}

std::filesystem::path DefaultPreferencePath() {
    const char* home = HomeFolder();
    // With an error_code these calls report failure by returning an empty path, which Usable
    // refuses.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    const std::filesystem::path path =
        DefaultPreferencePath(std::getenv("XDG_DATA_HOME"), home, current, temporary);
    // The same two tests that lead to the fallback branch, so the warning appears only then, and
    // once per process.
    if (!Usable(home) && !Usable(std::getenv("XDG_DATA_HOME"))) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            wr::Log::Warning(
                "no home folder (HOME unset and none in the user database): the "
                "preference file is " +
                path.string());
        }
    }
    return path;
}
