#pragma once

#include <filesystem>

// The preference file when no --prefs is given: whisker-rain/prefs.txt under the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path DefaultPreferencePath();

// The same rule over given environment values; nullptr for an unset variable. Relative or
// empty values are ignored, as the base-directory convention asks. With neither usable the
// file lands in the current folder.
std::filesystem::path DefaultPreferencePath(const char* xdgDataHome, const char* home);
