#include "app/DefaultPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kAppFolder = "whisker-rain";
constexpr std::string_view kFileName = "prefs.txt";

bool Usable(const char* value) {
    return value != nullptr && value[0] == '/';
}

// HOME can be unset under service managers; the password database still knows.
const char* HomeFolder() {
    const char* home = std::getenv("HOME");
    if (Usable(home)) {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

}  // namespace

std::filesystem::path DefaultPreferencePath(const char* xdgDataHome, const char* home) {
    if (Usable(xdgDataHome)) {
        return std::filesystem::path(xdgDataHome) / kAppFolder / kFileName;
    }
    if (Usable(home)) {
        return std::filesystem::path(home) / ".local" / "share" / kAppFolder / kFileName;
    }
    return std::filesystem::path(kAppFolder) / kFileName;
}

std::filesystem::path DefaultPreferencePath() {
    return DefaultPreferencePath(std::getenv("XDG_DATA_HOME"), HomeFolder());
}
