/*
 * Turns the command line into one run of the game and its result into the exit code. Help, version
 * and parse errors end at once; otherwise the assets folder and the preference path are settled
 * first, since the runs read them from the options. The mode then picks the run, either in the
 * switch or from the command table. Exit code 2 means a bad command line or a mode with no
 * command, and 1 a missing assets folder.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AssetsFolder.h"
#include "app/AutoplayRun.h"
#include "app/CommandLine.h"
#include "app/DefaultPaths.h"
#include "app/HeadlessRun.h"
#include "app/WindowModule.h"
#include "game/Version.h"
#include "platform/core/Log.h"

namespace {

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
        // Joins the folders as "a, b", with no comma before the first.
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    wr::Log::Error("no assets folder found (a folder with Resources/ in it; looked at " + tried +
                   "); give one with --assets DIR");
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine::Parsed parsed = CommandLine::Parse(argc, argv);
    switch (parsed.action) {
        case CommandLine::Parsed::Action::Help:
            std::fputs(CommandLine::HelpText(WR_SOURCE_ASSETS_DIR).c_str(), stdout);
            return 0;
        case CommandLine::Parsed::Action::Version:
            std::printf("whisker-rain %s\n", GameVersion());
            return 0;
        case CommandLine::Parsed::Action::Fail:
            std::fprintf(stderr, "whisker-rain: %s\n", parsed.error.c_str());
            return 2;
        case CommandLine::Parsed::Action::Run:
            break;
    }
    RunOptions& options = parsed.options;
    // A program can be started with no arguments at all, not even its own name.
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    // Modes that do not take the option skip the search, so they also run where there is no assets
    // folder.
    if (CommandLine::Takes(options.mode, "--assets")) {
        options.assetsDir = ChooseAssetsFolder(options.assetsDir, argv0);
        if (options.assetsDir.empty()) {
            return 1;
        }
        options.generatedAssetsDir = AssetsFolder::BinaryFolder(argv0) / "assets";
    }
    // A path given by the player is kept; the default only fills an empty one.
    if (options.prefsPath.empty()) {
        options.prefsPath = DefaultPreferencePath();
    }
    switch (options.mode) {
        case RunMode::Window:
        case RunMode::Screenshot:
            return WindowModule::RunWindow(options);
        case RunMode::Headless:
            return RunHeadless(options);
        case RunMode::Autoplay:
        case RunMode::Replay:
            return RunAutoplay(options);
        default:
            break;
    }
    // Modes without a case above are run by the function their table entry carries.
    for (const CommandLine::Command& command : CommandLine::Commands()) {
        if (command.mode == options.mode) {
            return command.run(options);
        }
    }
    return 2;
}
