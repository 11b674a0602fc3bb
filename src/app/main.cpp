#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DefaultPaths.h"
#include "app/PrefsCommand.h"
#include "game/Version.h"
#include "platform/FilePreferenceStore.h"

namespace {

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "whisker-rain %s\n"
                 "usage: whisker-rain [options] [command]\n"
                 "\n"
                 "options:\n"
                 "  --prefs FILE            preference file (default: %s)\n"
                 "  --version               print the version and exit\n"
                 "  --help                  print this text and exit\n"
                 "\n"
                 "commands:\n"
                 "  prefs list              every stored preference\n"
                 "  prefs get KEY           the value alone; nothing for a missing key\n"
                 "  prefs set KEY VALUE     an integer when VALUE is one, a text otherwise\n"
                 "  prefs set-text KEY VALUE\n",
                 GameVersion(), DefaultPreferencePath().string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path prefsPath;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("whisker-rain %s\n", GameVersion());
            return 0;
        }
        if (arg == "--prefs") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "--prefs needs a file\n");
                return 2;
            }
            prefsPath = argv[++i];
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "unknown option %s\n\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
        break;
    }
    if (prefsPath.empty()) {
        prefsPath = DefaultPreferencePath();
    }
    const std::vector<char*> rest(argv + i, argv + argc);
    if (rest.empty()) {
        PrintUsage(stdout);
        std::puts("\nThe game is not playable yet: the desktop window comes in a later build.");
        return 0;
    }
    const std::string command = rest[0];
    if (command == "prefs") {
        wr::FilePreferenceStore store(prefsPath);
        return RunPrefsCommand(store, static_cast<int>(rest.size()) - 1,
                               const_cast<char**>(rest.data()) + 1);
    }
    std::fprintf(stderr, "unknown command %s\n\n", command.c_str());
    PrintUsage(stderr);
    return 2;
}
