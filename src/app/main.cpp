#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ConfigCommand.h"
#include "app/DefaultPaths.h"
#include "app/HeadlessRun.h"
#include "app/PrefsCommand.h"
#include "app/TablesCommand.h"
#include "game/Version.h"
#include "platform/storage/FilePreferenceStore.h"

namespace {

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "whisker-rain %s\n"
                 "usage: whisker-rain [options] [command]\n"
                 "\n"
                 "options:\n"
                 "  --prefs FILE            preference file (default: %s)\n"
                 "  --assets DIR            the game's assets folder (default: %s)\n"
                 "  --headless              run the game without a window and print where it\n"
                 "                          ended (mode, stage, score, jelly)\n"
                 "  --frames N              frames to run headless (default 600)\n"
                 "  --seed N                random seed of a headless run (default 1)\n"
                 "  --version               print the version and exit\n"
                 "  --help                  print this text and exit\n"
                 "\n"
                 "commands:\n"
                 "  prefs list              every stored preference\n"
                 "  prefs get KEY           the value alone; nothing for a missing key\n"
                 "  prefs set KEY VALUE     an integer when VALUE is one, a text otherwise\n"
                 "  prefs set-text KEY VALUE\n"
                 "  tables check FILE [--form stage|config|localization]\n"
                 "                          the parsed rows or records, and every log line\n"
                 "  tables pull [--service URL] [--key KEY] [--data DIR] [--table NAME]\n"
                 "                          refresh the built-in tables from the online sheet\n"
                 "  config check FILE       the settings that reading the file gives\n"
                 "  config write [--out FILE] ...  write the config file (config write --help)\n",
                 GameVersion(), DefaultPreferencePath().string().c_str(), WR_ASSETS_DIR);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path prefsPath;
    HeadlessRunOptions headless;
    headless.assetsDir = WR_ASSETS_DIR;
    bool runHeadless = false;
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
        if (arg == "--headless") {
            runHeadless = true;
            continue;
        }
        if (arg == "--assets" || arg == "--frames" || arg == "--seed") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                return 2;
            }
            const std::string value = argv[++i];
            if (arg == "--assets") {
                headless.assetsDir = value;
                continue;
            }
            char* end = nullptr;
            const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
            // Digits only: strtoull would also take a sign or leading space.
            if (value.empty() || *end != '\0' ||
                !std::isdigit(static_cast<unsigned char>(value[0])) ||
                (arg == "--frames" && number > 100000000ULL)) {
                std::fprintf(stderr, "%s needs a whole number, not %s\n", arg.c_str(),
                             value.c_str());
                return 2;
            }
            if (arg == "--frames") {
                headless.frames = static_cast<int>(number);
            } else {
                headless.seed = number;
            }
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
    if (runHeadless && !rest.empty()) {
        std::fprintf(stderr, "--headless runs the game and takes no command (got %s)\n", rest[0]);
        return 2;
    }
    if (runHeadless) {
        headless.prefsPath = prefsPath;
        return RunHeadless(headless);
    }
    if (rest.empty()) {
        PrintUsage(stdout);
        std::puts("\nThe game is not playable yet: the desktop window comes in a later build.");
        return 0;
    }
    const std::string command = rest[0];
    const int subArgc = static_cast<int>(rest.size()) - 1;
    char** subArgv = const_cast<char**>(rest.data()) + 1;
    if (command == "tables") {
        return RunTablesCommand(subArgc, subArgv);
    }
    if (command == "config") {
        return RunConfigCommand(subArgc, subArgv);
    }
    if (command == "prefs") {
        wr::FilePreferenceStore store(prefsPath);
        return RunPrefsCommand(store, static_cast<int>(rest.size()) - 1,
                               const_cast<char**>(rest.data()) + 1);
    }
    std::fprintf(stderr, "unknown command %s\n\n", command.c_str());
    PrintUsage(stderr);
    return 2;
}
