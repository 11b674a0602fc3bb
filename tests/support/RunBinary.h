#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace wr {

struct BinaryResult {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// Runs a binary with the given arguments (already shell-quoted where needed).
inline BinaryResult RunBinaryAt(const std::string& binary, const std::string& arguments) {
    BinaryResult result;
    const std::string command = "'" + binary + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), n);
    }
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// Runs the game binary of this build.
inline BinaryResult RunGameBinary(const std::string& arguments) {
    return RunBinaryAt(WR_GAME_BINARY, arguments);
}

}  // namespace wr
