#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The game's own shared modules (the window module, the network module): found from the
// binary's own location, opened with every symbol resolved at once (a module that does not fit
// the binary fails here, with the missing name, rather than at a later call) and kept for the
// rest of the process: the libraries they bring leave exit handlers and threads behind that
// must not outlive their code.
class SharedModule {
public:
    // Where the binary in `binaryDir` looks for the module file `file`: beside itself (a build
    // folder), then <prefix>/lib/whisker-rain for <prefix>/bin (installed), then
    // <prefix>/lib/games/whisker-rain (Debian's place for a game's own libraries).
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& binaryDir,
                                                         std::string_view file);

    // The address of `symbol` in the first candidate that is a file; null, with `error` naming
    // every file tried and why it failed, when none opens or has the symbol.
    static void* Entry(const std::vector<std::filesystem::path>& candidates, const char* symbol,
                       std::string& error);

    // The interface of the game's module `file` found from the running binary: its entry
    // `entry` called, and the `build` text the interface starts with checked against the
    // binary's own (the two are built together and share every type). Null, with `error`
    // saying why and naming the module as `what` ("the window module"), when it cannot be had.
    // An entry takes nothing and returns `const void*`; every interface is a standard-layout
    // struct whose first member is that `const char*`.
    static const void* Interface(const char* what, const char* file, const char* entry,
                                 const char* build, std::string& error);
};
