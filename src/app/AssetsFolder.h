#pragma once

#include <filesystem>
#include <vector>

// Where the game's assets are found at run time. An `--assets DIR` given on the command line is
// the only place looked at; otherwise `assets/` beside the binary (an unpacked game), then
// `../share/whisker-rain` from the binary's folder (an installed game, whatever the prefix), then
// the source tree the binary was built from (a developer's build).
struct AssetsFolder {
    // The places to try, in order.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& given,
                                                         const std::filesystem::path& binaryDir,
                                                         const std::filesystem::path& sourceTree);
    // A folder counts when it holds the `Resources` folder the game loads from.
    static bool Usable(const std::filesystem::path& folder);
    // The first usable candidate; empty when there is none.
    static std::filesystem::path Find(const std::vector<std::filesystem::path>& candidates);
    // The folder of the running binary, from the kernel when it says, else from argv[0].
    static std::filesystem::path BinaryFolder(const char* argv0);
};
