/*
 * Picks the folder the assets are read from: Candidates lists places in order of preference, Find
 * takes the first one Usable accepts, and BinaryFolder gives the running program's directory, from
 * which such places can be derived.
 */
#include "app/AssetsFolder.h"

#include <system_error>

std::vector<std::filesystem::path> AssetsFolder::Candidates(
    const std::filesystem::path& given, const std::filesystem::path& binaryDir,
    const std::filesystem::path& sourceTree) {
    // An explicit folder is the sole candidate, so a wrong one is never silently replaced by
    // another.
    if (!given.empty()) {
        return {given};
    }
    std::vector<std::filesystem::path> candidates;
    if (!binaryDir.empty()) {
        // From /opt/bin this gives /opt/bin/assets, then /opt/share/whisker-rain.
        candidates.push_back(binaryDir / "assets");
        // An installed game: <prefix>/bin/whisker-rain beside <prefix>/share/whisker-rain.
        candidates.push_back(binaryDir.parent_path() / "share" / "whisker-rain");
    }
    if (!sourceTree.empty()) {
        candidates.push_back(sourceTree);
    }
    return candidates;
}

bool AssetsFolder::Usable(const std::filesystem::path& folder) {
    std::error_code error;
    // With the error argument, a missing or unreadable folder yields false instead of throwing.
    return std::filesystem::is_directory(folder / "Resources", error);
}

std::filesystem::path AssetsFolder::Find(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& candidate : candidates) {
        if (Usable(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::filesystem::path AssetsFolder::BinaryFolder(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) {
        return self.parent_path();
    }
    if (argv0 == nullptr || argv0[0] == '\0') {
        return {};
    }
    // A relative argv0 resolves against the current directory, so call this before changing it.
    const std::filesystem::path invoked = std::filesystem::absolute(argv0, error);
    return error ? std::filesystem::path() : invoked.parent_path();
}
