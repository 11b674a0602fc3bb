#pragma once

#include <filesystem>

// The preference file when no --prefs is given, the same for every run (window, headless, bot,
// the prefs command): whisker-rain/prefs.txt under the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share). With no usable home folder it falls back to the current folder (or, when
// that is the root, the temporary folder) and logs a warning saying where it went.
std::filesystem::path DefaultPreferencePath();

// The same rule over given values; nullptr for an unset variable. Empty or relative values of
// XDG_DATA_HOME are ignored, as the base-directory convention asks, and so is a home that is
// empty, relative or the root folder itself: nothing is ever made at the top of the file system.
// `current` and `temporary` are the fallbacks, tried in that order under the same rule.
std::filesystem::path DefaultPreferencePath(const char* xdgDataHome, const char* home,
                                            const std::filesystem::path& current,
                                            const std::filesystem::path& temporary);
