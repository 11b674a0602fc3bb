#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AssetsFolder.h"
#include "app/AutoplayRun.h"
#include "app/ConfigCommand.h"
#include "app/DefaultPaths.h"
#include "app/HeadlessRun.h"
#include "app/PrefsCommand.h"
#include "app/TablesCommand.h"
#include "app/WindowRun.h"
#include "game/Version.h"
#include "platform/core/Log.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/text/ParseInteger.h"

namespace {

// Screens larger than this are a typing error, not a display.
constexpr unsigned long long kMaximumScreenSide = 16384;
constexpr unsigned long long kMaximumFrames = 100000000;

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "whisker-rain %s\n"
                 "usage: whisker-rain [options] [command]\n"
                 "\n"
                 "With no command the game opens in a window.\n"
                 "\n"
                 "options:\n"
                 "  --fullscreen            play on the whole screen\n"
                 "  --input keyboard|controller|touch\n"
                 "                          keep to one input source instead of following the\n"
                 "                          device last used\n"
                 "  --screenshot DIR        write DIR/<screen>-<lang>.png for every screen in en\n"
                 "                          and ko, off screen (no display needed), and exit\n"
                 "  --startup-time          print how long the first window frame took\n"
                 "  --prefs FILE            preference file (default: prefs.txt in the user's\n"
                 "                          data folder for the game, now\n"
                 "                          %s)\n"
                 "  --assets DIR            the game's assets folder (default: assets/ beside\n"
                 "                          the binary, else %s)\n"
                 "  --headless              run the game without a window and print where it\n"
                 "                          ended (mode, stage, score, jelly)\n"
                 "  --frames N              frames to run headless (default 600); in a window,\n"
                 "                          close it after them\n"
                 "  --seed N                random seed of a headless run (default 1)\n"
                 "  --dump-render           print what the last headless frame drew instead,\n"
                 "                          one tab-separated line per item: kind, object,\n"
                 "                          layer, order, x, y, width, height (pixels, origin\n"
                 "                          at the top left), text\n"
                 "  --screen WxH            the headless screen size (default 1280x720)\n"
                 "  --safe-area L,T,R,B     pixels of the screen edges a notch or bar covers\n"
                 "  --autoplay              with --headless: a bot plays from the menu on;\n"
                 "                          one line of JSON tells how far it got\n"
                 "  --record FILE           with --autoplay: the run's seed and input to FILE\n"
                 "  --replay FILE           play a recorded run's input back (headless) and\n"
                 "                          print its summary\n"
                 "  --memory-every N        with --autoplay: resident memory every N frames\n"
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
                 GameVersion(), DefaultPreferencePath().string().c_str(), WR_SOURCE_ASSETS_DIR);
}

// Digits only, no sign or space, at most `maximum`.
bool ParseWholeNumber(const std::string& text, unsigned long long maximum,
                      unsigned long long& number) {
    return wr::ParseInteger(text, number) == wr::IntegerParse::Ok && number <= maximum;
}

// "1280x720" into its two sides; false for anything else.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    unsigned long long w = 0;
    unsigned long long h = 0;
    if (x == std::string::npos || !ParseWholeNumber(text.substr(0, x), kMaximumScreenSide, w) ||
        !ParseWholeNumber(text.substr(x + 1), kMaximumScreenSide, h) || w == 0 || h == 0) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The assets folder for a run, logged; empty (and said why) when there is none.
std::filesystem::path ChooseAssetsFolder(const std::filesystem::path& given, const char* argv0) {
    const auto candidates =
        AssetsFolder::Candidates(given, AssetsFolder::BinaryFolder(argv0), WR_SOURCE_ASSETS_DIR);
    const std::filesystem::path chosen = AssetsFolder::Find(candidates);
    if (!chosen.empty()) {
        wr::Log::Info("assets folder: " + chosen.string());
        return chosen;
    }
    std::string tried;
    for (const auto& candidate : candidates) {
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    wr::Log::Error("no assets folder found (a folder with Resources/ in it; looked at " + tried +
                   "); give one with --assets DIR");
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path prefsPath;
    HeadlessRunOptions headless;
    std::filesystem::path givenAssets;
    bool runHeadless = false;
    WindowRunOptions window;
    bool autoplay = false;
    AutoplayOptions bot;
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
            if (prefsPath.empty()) {
                std::fprintf(stderr, "--prefs needs a file, not an empty name\n");
                return 2;
            }
            continue;
        }
        if (arg == "--headless") {
            runHeadless = true;
            continue;
        }
        if (arg == "--fullscreen") {
            window.fullscreen = true;
            continue;
        }
        if (arg == "--startup-time") {
            window.printStartupTime = true;
            continue;
        }
        if (arg == "--input" || arg == "--screenshot") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                return 2;
            }
            const std::string value = argv[++i];
            if (arg == "--screenshot") {
                window.screenshotDir = value;
                continue;
            }
            window.input = ParseInputName(value);
            if (!window.input) {
                std::fprintf(stderr, "--input needs keyboard, controller or touch, not %s\n",
                             value.c_str());
                return 2;
            }
            continue;
        }
        if (arg == "--autoplay") {
            autoplay = true;
            continue;
        }
        if (arg == "--record" || arg == "--replay") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "%s needs a file\n", arg.c_str());
                return 2;
            }
            (arg == "--record" ? bot.recordPath : bot.replayPath) = argv[++i];
            continue;
        }
        if (arg == "--dump-render") {
            headless.dumpRender = true;
            continue;
        }
        if (arg == "--safe-area") {
            const auto insets = i + 1 < argc ? ParseSafeAreaInsets(argv[++i]) : std::nullopt;
            if (!insets) {
                std::fprintf(stderr, "--safe-area needs four pixel counts: L,T,R,B\n");
                return 2;
            }
            headless.safeArea = *insets;
            continue;
        }
        if (arg == "--assets" || arg == "--frames" || arg == "--seed" || arg == "--screen" ||
            arg == "--memory-every") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                return 2;
            }
            const std::string value = argv[++i];
            if (arg == "--assets") {
                if (value.empty()) {
                    std::fprintf(stderr, "--assets needs a folder\n");
                    return 2;
                }
                givenAssets = value;
                continue;
            }
            if (arg == "--screen") {
                if (!ParseScreenSize(value, headless.screenWidth, headless.screenHeight)) {
                    std::fprintf(stderr, "--screen needs WIDTHxHEIGHT in pixels, not %s\n",
                                 value.c_str());
                    return 2;
                }
                continue;
            }
            unsigned long long number = 0;
            if (!ParseWholeNumber(value, arg == "--frames" ? kMaximumFrames : ULLONG_MAX, number)) {
                std::fprintf(stderr, "%s needs a whole number, not %s\n", arg.c_str(),
                             value.c_str());
                return 2;
            }
            if (arg == "--frames") {
                headless.frames = static_cast<int>(number);
                window.maxFrames = headless.frames;  // a window closes after them too
            } else if (arg == "--memory-every") {
                bot.memoryEvery = static_cast<std::int64_t>(number);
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
    const std::filesystem::path givenPrefs = prefsPath;
    if (prefsPath.empty()) {
        prefsPath = DefaultPreferencePath();
    }
    const std::vector<char*> rest(argv + i, argv + argc);
    if ((runHeadless || autoplay) && !rest.empty()) {
        std::fprintf(stderr, "--headless runs the game and takes no command (got %s)\n", rest[0]);
        return 2;
    }
    if ((autoplay || !bot.replayPath.empty()) && rest.empty()) {
        if (!bot.recordPath.empty() && !bot.replayPath.empty()) {
            std::fprintf(stderr, "--record and --replay do not go together\n");
            return 2;
        }
        bot.prefsPath = prefsPath;
        bot.assetsDir = ChooseAssetsFolder(givenAssets, argc > 0 ? argv[0] : nullptr);
        if (bot.assetsDir.empty()) {
            return 1;
        }
        bot.frames = headless.frames;
        bot.seed = headless.seed;
        bot.screenWidth = headless.screenWidth;
        bot.screenHeight = headless.screenHeight;
        return RunAutoplay(bot);
    }
    if (!bot.recordPath.empty() || bot.memoryEvery > 0) {
        std::fprintf(stderr, "--record and --memory-every go with --headless --autoplay\n");
        return 2;
    }
    if (!runHeadless && rest.empty()) {
        // The window keeps its preferences in SDL's per-user folder unless told otherwise.
        window.prefsPath = givenPrefs;
        window.seed = headless.seed;
        window.assetsDir = ChooseAssetsFolder(givenAssets, argc > 0 ? argv[0] : nullptr);
        if (window.assetsDir.empty()) {
            return 1;
        }
        window.generatedAssetsDir =
            AssetsFolder::BinaryFolder(argc > 0 ? argv[0] : nullptr) / "assets";
        return RunWindow(window);
    }
    if (runHeadless && rest.empty()) {
        headless.prefsPath = prefsPath;
        headless.assetsDir = ChooseAssetsFolder(givenAssets, argc > 0 ? argv[0] : nullptr);
        if (headless.assetsDir.empty()) {
            return 1;
        }
        return RunHeadless(headless);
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
        return RunPrefsCommand(store, subArgc, subArgv);
    }
    std::fprintf(stderr, "unknown command %s\n\n", command.c_str());
    PrintUsage(stderr);
    return 2;
}
