#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/SafeAreaInsets.h"

// What the binary does with one command line: play in a window, take the screenshots, run
// headless, let the bot play, replay a recording, or run one of the designer commands.
enum class RunMode {
    Window,
    Screenshot,
    Headless,
    Autoplay,
    Replay,
    Prefs,
    Tables,
    Config,
    Balance
};

// The input source a window run keeps to instead of following the device used last.
enum class InputSource { Keyboard, Controller, Touch };

// Everything one command line asks for, in one place: CommandLine fills it from the option
// table and every run reads the fields it takes from here.
struct RunOptions {
    RunMode mode = RunMode::Window;

    std::filesystem::path prefsPath;           // as given; empty: the default preference path
    std::filesystem::path assetsDir;           // as given, then the folder found
    std::filesystem::path generatedAssetsDir;  // the build's sounds beside the binary

    // A window run.
    bool fullscreen = false;
    std::optional<InputSource> input;  // none: follow the device the player uses
    bool printStartupTime = false;
    std::filesystem::path screenshotDir;

    // The runs of the game.
    std::optional<std::int64_t> frames;  // none: 600 headless, until closed in a window
    std::uint64_t seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
    SafeAreaInsets safeArea;
    bool headless = false;
    bool dumpRender = false;
    bool autoplay = false;
    std::filesystem::path recordPath;  // empty: no recording
    std::filesystem::path replayPath;  // empty: the bot plays
    // Every this many frames the process's resident memory is sampled; 0: never. The summary
    // then gives the smallest and largest sample after the first tenth of the run.
    std::int64_t memoryEvery = 0;
    // The bot stands still for a while after every this many frames of dodging, so that the run
    // also loses, revives and spends jelly; 0: it plays as well as it can.
    int lapseEvery = 0;
    // The bot plays with a person's limits: a reaction time and a press timing error (ms).
    bool humanSkill = false;
    int reactionMs = 250;
    int jitterMs = 30;

    // A designer command: its name and the words after it.
    std::string command;
    std::vector<std::string> commandArguments;

    std::int64_t HeadlessFrames() const { return frames.value_or(600); }
};
