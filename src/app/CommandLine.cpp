/*
 * Turns the command line into RunOptions and writes the help text, both from the same two tables.
 * Options() gives each option its argument, its help, the set of run modes that take it and a
 * function that stores its value; Commands() gives each command its mode, its forms and the
 * function that runs it. Parse first applies the options in order, then derives the one run mode
 * from what was given, and last checks each option against that mode. An option added to the table
 * is therefore parsed, checked and listed in the help without further code.
 */
#include "app/CommandLine.h"

#include <climits>
#include <optional>

#include "app/BalanceCommand.h"
#include "app/ConfigCommand.h"
#include "app/DefaultPaths.h"
#include "app/PrefsCommand.h"
#include "app/TablesCommand.h"
#include "game/Version.h"
#include "platform/input/InputRecording.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/text/ParseInteger.h"

namespace {

using Option = CommandLine::Option;
using Command = CommandLine::Command;

// Screens larger than this are a typing error, not a display.
constexpr unsigned long long kMaximumScreenSide = 16384;
// The recording format's own limit, so --frames accepts no count beyond what a recording may hold.
constexpr unsigned long long kMaximumFrames = wr::InputRecording::kMaxFrames;

// Where the help text starts. An entry has two spaces, its head and at least one space before it,
// so a head of up to 23 characters shares the line with its help.
constexpr std::size_t kHelpColumn = 26;
constexpr std::size_t kLineWidth = 80;

// Sets of run modes, one bit test per mode, shared by the rows of the option table. They decide
// which runs accept an option and also what the help prints in brackets.
constexpr CommandLine::ModeSet kWindow = CommandLine::Take(RunMode::Window);
constexpr CommandLine::ModeSet kGame =
    CommandLine::Take(RunMode::Window, RunMode::Headless, RunMode::Autoplay);
constexpr CommandLine::ModeSet kBot = CommandLine::Take(RunMode::Autoplay);
constexpr CommandLine::ModeSet kWithoutWindow =
    CommandLine::Take(RunMode::Headless, RunMode::Autoplay);

// The texts for one run mode: `name` for the lists in the help, `chosenBy` for the message when an
// option does not fit the run.
struct ModeRow {
    RunMode mode;
    const char* name;
    const char* chosenBy;  // how a command line asks for it, for the conflict message
};

// The order here is the order in which ModeList prints the modes. A new RunMode needs a row, or
// RowOf would describe it as a window run.
constexpr ModeRow kModes[] = {
    {RunMode::Window, "window", "a window run (no command)"},
    {RunMode::Screenshot, "screenshot", "--screenshot"},
    {RunMode::Headless, "headless", "--headless"},
    {RunMode::Autoplay, "autoplay", "--autoplay"},
    {RunMode::Replay, "replay", "--replay"},
    {RunMode::Prefs, "prefs", "the prefs command"},
    {RunMode::Tables, "tables", "the tables command"},
    {RunMode::Config, "config", "the config command"},
    {RunMode::Balance, "balance", "the balance command"},
};

// Falls back to the first row, so the returned reference is valid for any value of `mode`.
const ModeRow& RowOf(RunMode mode) {
    for (const ModeRow& row : kModes) {
        if (row.mode == mode) {
            return row;
        }
    }
    return kModes[0];
}

// Digits only, no sign or space, at most `maximum`.
bool ParseWholeNumber(const std::string& text, unsigned long long maximum,
                      unsigned long long& number) {
    return wr::ParseInteger(text, number) == wr::IntegerParse::Ok && number <= maximum;
}

// ParseWholeNumber with a message that names the option. A number above `maximum` gets the same
// message as a text that is no number at all.
bool WholeNumber(const char* name, const std::string& value, unsigned long long maximum,
                 unsigned long long& number, std::string& error) {
    if (!ParseWholeNumber(value, maximum, number)) {
        error = std::string(name) + " needs a whole number, not " + value;
        return false;
    }
    return true;
}

// "1280x720" into its two sides; false for anything else.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
    // Splits at the first x. In "1280x720x2" the second part is "720x2", which is no whole number,
    // so the text is refused.
    const std::size_t x = text.find('x');
    unsigned long long w = 0;
    unsigned long long h = 0;
    if (x == std::string::npos || !ParseWholeNumber(text.substr(0, x), kMaximumScreenSide, w) ||
        !ParseWholeNumber(text.substr(x + 1), kMaximumScreenSide, h) || w == 0 || h == 0) {
        return false;
    }
    // The outputs are written only when both sides are good, so a refused text leaves the earlier
    // size as it was. The casts are within range because of kMaximumScreenSide.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The three names are matched exactly, capitals included. An unknown name gives nullopt, which the
// --input row turns into its failure.
std::optional<InputSource> ParseInputSource(const std::string& name) {
    if (name == "keyboard") {
        return InputSource::Keyboard;
    }
    if (name == "controller") {
        return InputSource::Controller;
    }
    if (name == "touch") {
        return InputSource::Touch;
    }
    return std::nullopt;
}

// Hands the words after "prefs" to the command as an argc/argv pair. The pointers lead into
// options.commandArguments, so they are good while `options` lives; the const_cast is there just
// for the char** signature, and the strings are const and must not be written to.
int RunPrefs(const RunOptions& options) {
    std::vector<char*> words;
    for (const std::string& word : options.commandArguments) {
        words.push_back(const_cast<char*>(word.c_str()));
    }
    wr::FilePreferenceStore store(options.prefsPath);
    return RunPrefsCommand(store, static_cast<int>(words.size()), words.data());
}

// Balance has its own adapter because it also needs the assets folder, which RunWords does not
// pass on.
int RunBalance(const RunOptions& options) {
    std::vector<char*> words;
    for (const std::string& word : options.commandArguments) {
        words.push_back(const_cast<char*>(word.c_str()));
    }
    return RunBalanceCommand(options.assetsDir, static_cast<int>(words.size()), words.data());
}

// Adapter for commands that need nothing but their words. The command is a template argument, so
// each use is a plain function that takes RunOptions and fits in the command table beside RunPrefs
// and RunBalance.
template <int (*Run)(int, char**)>
int RunWords(const RunOptions& options) {
    std::vector<char*> words;
    for (const std::string& word : options.commandArguments) {
        words.push_back(const_cast<char*>(word.c_str()));
    }
    return Run(static_cast<int>(words.size()), words.data());
}

// Greedy word wrap of `text` into lines that start at `column` and end before kLineWidth.
void AppendWrapped(std::string& out, const std::string& text, std::size_t column) {
    // The caller has already filled the first line up to `column`, so the count begins there and
    // not at 0.
    std::size_t lineLength = column;
    bool lineEmpty = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // Steps over the space. After the last word this is size + 1, which ends the loop; doubled
        // spaces give empty words, which are dropped.
        start = end + 1;
        if (word.empty()) {
            continue;
        }
        // A word that ends exactly at column 80 still fits: 70 used, one space and 9 letters make
        // 80, while 10 letters go to the next line. A word longer than a whole line is not split;
        // it gets a line of its own.
        if (!lineEmpty && lineLength + 1 + word.size() > kLineWidth) {
            out += "\n" + std::string(column, ' ');
            lineLength = column;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        lineEmpty = false;
    }
    out += '\n';
}

// "  --frames N              help..." with the help wrapped at the help column.
void AppendEntry(std::string& out, const std::string& head, const std::string& help) {
    out += "  " + head;
    // "--frames N" has 10 characters and is followed by 26 - 2 - 10 = 14 spaces. "--input
    // keyboard|controller|touch" has 33, so its help begins on the next line at the same column.
    if (2 + head.size() + 1 > kHelpColumn) {
        out += "\n" + std::string(kHelpColumn, ' ');
    } else {
        out += std::string(kHelpColumn - 2 - head.size(), ' ');
    }
    AppendWrapped(out, help, kHelpColumn);
}

// The names of the modes in the set, separated by commas: kGame gives "window, headless,
// autoplay". An empty set gives an empty text.
std::string ModeList(CommandLine::ModeSet modes) {
    std::string list;
    for (const ModeRow& row : kModes) {
        if ((modes & CommandLine::Take(row.mode)) != 0) {
            list += (list.empty() ? "" : ", ") + std::string(row.name);
        }
    }
    return list;
}

// Needs the full name, dashes included; there are no short forms or "--name=value". The pointer
// stays good for the whole program, as the table is a static that is not changed after it is
// built.
const Option* FindOption(const std::string& name) {
    for (const Option& option : CommandLine::Options()) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

// Each apply function stores into RunOptions and returns whether the value was good. A row without
// an argument text is a plain switch, and its function gets an empty value. The mode sets are not
// looked at here: a value is stored first and refused later by Parse if the run does not take it.
const std::vector<Option>& CommandLine::Options() {
    static const std::vector<Option> options = {
        {"--fullscreen", nullptr, "play on the whole screen", kWindow,
         [](RunOptions& o, const std::string&, std::string&) {
             o.fullscreen = true;
             return true;
         }},
        {"--input", "keyboard|controller|touch",
         "keep to one input source instead of following the device last used", kWindow,
         [](RunOptions& o, const std::string& value, std::string& error) {
             o.input = ParseInputSource(value);
             // The message is set even when the value is good. Parse reads it after a false result
             // only, so this costs nothing.
             error = "--input needs keyboard, controller or touch, not " + value;
             return o.input.has_value();
         }},
        {"--startup-time", nullptr, "print how long the first window frame took", kWindow,
         [](RunOptions& o, const std::string&, std::string&) {
             o.printStartupTime = true;
             return true;
         }},
        {"--screenshot", "DIR",
         "write DIR/<screen>-<lang>.png for every screen in en and ko, off screen (no display "
         "needed), and exit",
         Take(RunMode::Screenshot),
         [](RunOptions& o, const std::string& value, std::string&) {
             o.screenshotDir = value;
             return true;
         }},
        {"--prefs", "FILE",
         "the preference file (default: prefs.txt in the user's data folder for the game)",
         kGame | Take(RunMode::Replay, RunMode::Prefs),
         [](RunOptions& o, const std::string& value, std::string&) {
             o.prefsPath = value;
             return true;
         }},
        {"--assets", "DIR",
         "the game's assets folder (default: assets/ beside the binary, else "
         "../share/whisker-rain from the binary's folder: an installed game)",
         kGame | Take(RunMode::Screenshot, RunMode::Replay, RunMode::Balance),
         [](RunOptions& o, const std::string& value, std::string&) {
             o.assetsDir = value;
             return true;
         }},
        {"--headless", nullptr,
         "run the game without a window and print where it ended (mode, stage, score, jelly)",
         kWithoutWindow | Take(RunMode::Replay),
         [](RunOptions& o, const std::string&, std::string&) {
             o.headless = true;
             return true;
         }},
        {"--frames", "N", "frames to run (default 600); a window closes after them", kGame,
         [](RunOptions& o, const std::string& value, std::string& error) {
             unsigned long long n = 0;
             if (!WholeNumber("--frames", value, kMaximumFrames, n, error)) {
                 return false;
             }
             o.frames = static_cast<std::int64_t>(n);
             return true;
         }},
        {"--seed", "N", "the random seed (default 1)", kGame,
         [](RunOptions& o, const std::string& value, std::string& error) {
             unsigned long long n = 0;
             // Any unsigned 64-bit number is a seed, so the upper limit is that of the type.
             if (!WholeNumber("--seed", value, ULLONG_MAX, n, error)) {
                 return false;
             }
             o.seed = n;
             return true;
         }},
        {"--dump-render", nullptr,
         "print what the last frame drew instead of where it ended, one tab-separated line per "
         "item: kind, object, layer, order, x, y, width, height (pixels, origin at the top "
         "left), text",
         Take(RunMode::Headless),
         [](RunOptions& o, const std::string&, std::string&) {
             o.dumpRender = true;
             return true;
         }},
        {"--screen", "WxH",
         "the screen size without a window or of the screenshots (default 1280x720)",
         kWithoutWindow | Take(RunMode::Screenshot),
         [](RunOptions& o, const std::string& value, std::string& error) {
             error = "--screen needs WIDTHxHEIGHT in pixels, not " + value;
             return ParseScreenSize(value, o.screenWidth, o.screenHeight);
         }},
        {"--safe-area", "L,T,R,B", "pixels of the screen edges a notch or bar covers",
         Take(RunMode::Headless),
         [](RunOptions& o, const std::string& value, std::string& error) {
             // The stored insets change only when all of the text was understood.
             const auto insets = SafeAreaInsets::Parse(value);
             error = "--safe-area needs four pixel counts: L,T,R,B, not " + value;
             if (insets) {
                 o.safeArea = *insets;
             }
             return insets.has_value();
         }},
        {"--autoplay", nullptr,
         "a bot plays from the menu on, without a window; one line of JSON tells how far it got",
         kBot,
         [](RunOptions& o, const std::string&, std::string&) {
             o.autoplay = true;
             return true;
         }},
        {"--record", "FILE", "the run's seed and input to FILE", kBot,
         [](RunOptions& o, const std::string& value, std::string&) {
             o.recordPath = value;
             return true;
         }},
        {"--memory-every", "N", "sample the resident memory every N frames into the summary", kBot,
         [](RunOptions& o, const std::string& value, std::string& error) {
             unsigned long long n = 0;
             // LLONG_MAX keeps the cast below from turning negative. 0 is accepted and leaves the
             // sampling off, since RunAutoplay samples for values above 0.
             if (!WholeNumber("--memory-every", value, LLONG_MAX, n, error)) {
                 return false;
             }
             o.memoryEvery = static_cast<std::int64_t>(n);
             return true;
         }},
        {"--lapse-every", "N",
         "the bot stands still for five seconds after every N frames of dodging, so the run also "
         "loses, revives and spends jelly",
         kBot,
         [](RunOptions& o, const std::string& value, std::string& error) {
             unsigned long long n = 0;
             // Limited to what an int holds, as lapseEvery is one.
             if (!WholeNumber("--lapse-every", value, INT_MAX, n, error)) {
                 return false;
             }
             o.lapseEvery = static_cast<int>(n);
             return true;
         }},
        {"--skill", "perfect|human",
         "how the bot plays: perfect (default), or human: a reaction time, a few decisions a "
         "second, slips and timing error, from the seed",
         kBot,
         [](RunOptions& o, const std::string& value, std::string& error) {
             error = "--skill needs perfect or human, not " + value;
             // Checked before the comparison below, which would otherwise take any misspelt word
             // as "perfect".
             if (value != "perfect" && value != "human") {
                 return false;
             }
             o.humanSkill = value == "human";
             return true;
         }},
        {"--reaction", "MS", "the human bot's reaction time in milliseconds (default 250)", kBot,
         [](RunOptions& o, const std::string& value, std::string& error) {
             unsigned long long n = 0;
             if (!WholeNumber("--reaction", value, 5000, n, error)) {
                 return false;
             }
             o.reactionMs = static_cast<int>(n);
             return true;
         }},
        {"--jitter", "MS",
         "the human bot's note timing error in milliseconds, one standard deviation (default 30)",
         kBot,
         [](RunOptions& o, const std::string& value, std::string& error) {
             unsigned long long n = 0;
             if (!WholeNumber("--jitter", value, 1000, n, error)) {
                 return false;
             }
             o.jitterMs = static_cast<int>(n);
             return true;
         }},
        {"--replay", "FILE",
         "play a recorded run's input back without a window and print its summary; the seed, "
         "frames, screen and preferences come from the recording",
         Take(RunMode::Replay),
         [](RunOptions& o, const std::string& value, std::string&) {
             o.replayPath = value;
             return true;
         }},
        {"--version", nullptr, "print the version and exit", 0, nullptr},
        {"--help", nullptr, "print this text and exit", 0, nullptr},
    };
    return options;
}

// Each form is one usage line of the help with its explanation; parsing looks at the name alone.
// The function of the row gets the whole RunOptions, with the words after the command in
// commandArguments.
const std::vector<Command>& CommandLine::Commands() {
    static const std::vector<Command> commands = {
        {"prefs",
         RunMode::Prefs,
         {{"prefs list", "every stored preference"},
          {"prefs get KEY", "the value alone; nothing for a missing key"},
          {"prefs set KEY VALUE", "an integer when VALUE is one, a text otherwise"},
          {"prefs set-text KEY VALUE", "always a text"}},
         RunPrefs},
        {"tables",
         RunMode::Tables,
         {{"tables check FILE [--form stage|config|localization]",
           "the parsed rows or records, and every log line"},
          {"tables pull [--service URL] [--key KEY] [--data DIR] [--table NAME]",
           "refresh the built-in tables from the online sheet"}},
         RunWords<RunTablesCommand>},
        {"config",
         RunMode::Config,
         {{"config check FILE", "the settings that reading the file gives"},
          {"config write [--out FILE] ...", "write the config file (config write --help)"}},
         RunWords<RunConfigCommand>},
        {"balance",
         RunMode::Balance,
         {{"balance [--seeds N] [--skill perfect|human|both] [--frames N] [--jobs N] [--out FILE]",
           "many seeded bot runs headless, a few at a time: per stage the share that reached it "
           "without a game over and with revives, the first game over's median stage, jelly "
           "earned and spent; FILE gets the survival curves as a PNG"}},
         RunBalance},
    };
    return commands;
}

// False for an unknown name as well as for an option that the mode refuses. --help and --version
// have an empty mode set, so they give false for every mode.
bool CommandLine::Takes(RunMode mode, const std::string& name) {
    const Option* option = FindOption(name);
    return option != nullptr && (option->modes & Take(mode)) != 0;
}

const char* CommandLine::ModeName(RunMode mode) {
    return RowOf(mode).name;
}

// Reads the words from left to right and stops at the first error, so one message is reported at a
// time. `--prefs p.txt prefs get KEY` applies --prefs with its value, then meets the command
// "prefs" and leaves it the words "get" and "KEY". The mode cannot be known before the last word
// is read, which is why the options are gathered in `given` and checked at the end.
CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
    Parsed parsed;
    RunOptions& options = parsed.options;
    // Marks the result as failed and returns a copy of it, so a caller can write `return
    // fail(...)`. The options read up to then stay in the copy.
    auto fail = [&parsed](std::string error) {
        parsed.action = Parsed::Action::Fail;
        parsed.error = std::move(error);
        return parsed;
    };
    std::vector<const Option*> given;
    const Command* command = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help and version end the parsing at once, so later words are not checked, though an
        // error before them has already won. They are handled ahead of the table lookup, as their
        // rows have no apply function to call.
        if (arg == "--help" || arg == "-h") {
            parsed.action = Parsed::Action::Help;
            return parsed;
        }
        if (arg == "--version") {
            parsed.action = Parsed::Action::Version;
            return parsed;
        }
        // A word without two dashes in front has to be a command. That includes words with a
        // single dash: "-x" is reported as an unknown command, while "-h" was caught above.
        if (arg.rfind("--", 0) != 0) {
            for (const Command& row : Commands()) {
                if (arg == row.name) {
                    command = &row;
                }
            }
            if (command == nullptr) {
                return fail("unknown command " + arg + " (whisker-rain --help lists them)");
            }
            options.command = arg;
            // All words after the command belong to it, even those that look like options of the
            // game, so the loop ends here. Options for the game, such as --assets, go before the
            // command.
            options.commandArguments.assign(argv + i + 1, argv + argc);
            break;
        }
        const Option* option = FindOption(arg);
        if (option == nullptr) {
            return fail("unknown option " + arg + " (whisker-rain --help lists them)");
        }
        std::string value;
        if (option->argument != nullptr) {
            // An empty value is refused because an empty path means "not given" further on:
            // `--replay ""` would otherwise start a different kind of run. The next word is taken
            // as the value whatever it begins with.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                return fail(arg + " needs " + option->argument);
            }
            value = argv[++i];
        }
        std::string error;
        if (!option->apply(options, value, error)) {
            return fail(error);
        }
        // Kept for the check against the mode. An option given twice is stored twice and checked
        // twice, while its value in `options` is the later one.
        given.push_back(option);
    }

    // The first match wins, from the most specific run to the least. `--headless --autoplay` is an
    // autoplay run, and --headless may go with it; `--autoplay --replay FILE` is a replay, and the
    // check below then refuses --autoplay. When nothing matches, the mode keeps its default from
    // RunOptions.
    if (command != nullptr) {
        options.mode = command->mode;
    } else if (!options.replayPath.empty()) {
        options.mode = RunMode::Replay;
    } else if (options.autoplay) {
        options.mode = RunMode::Autoplay;
    } else if (options.headless) {
        options.mode = RunMode::Headless;
    } else if (!options.screenshotDir.empty()) {
        options.mode = RunMode::Screenshot;
    }
    // The modes that belong to commands, used to choose between the two messages below.
    const ModeSet commands =
        Take(RunMode::Prefs, RunMode::Tables, RunMode::Config, RunMode::Balance);
    for (const Option* option : given) {
        if ((option->modes & Take(options.mode)) != 0) {
            continue;
        }
        // For options that no command takes: `--seed 5 balance` is told that --seed runs the game.
        // An option that some other command takes gets the message below, so `--prefs FILE
        // balance` is told which runs --prefs goes with, the prefs command among them.
        if (command != nullptr && (option->modes & commands) == 0) {
            return fail(std::string(option->name) + " runs the game and takes no command (got " +
                        command->name + ")");
        }
        return fail(std::string(option->name) + " does not go with " +
                    RowOf(options.mode).chosenBy +
                    "; it goes with runs of: " + ModeList(option->modes));
    }
    return parsed;
}

// The part of the help that depends on the two tables alone and on nothing of the machine it runs
// on. Each entry is wrapped by AppendEntry, so the texts in the tables need no line breaks.
std::string CommandLine::OptionList() {
    std::string out;
    AppendWrapped(out,
                  "With no command the game opens in a window. In brackets after each option: "
                  "the runs that take it (window, screenshot, headless, autoplay, replay, or a "
                  "command); any other run refuses it. An option given twice keeps its last value.",
                  0);
    out += "\noptions:\n";
    for (const Option& option : Options()) {
        std::string head = option.name;
        if (option.argument != nullptr) {
            head += std::string(" ") + option.argument;
        }
        std::string help = option.help;
        // --version and --help have an empty set and are printed without brackets.
        if (option.modes != 0) {
            help += " [" + ModeList(option.modes) + "]";
        }
        AppendEntry(out, head, help);
    }
    out += "\ncommands:\n";
    for (const Command& command : Commands()) {
        // A command with several forms gets one entry for each, in table order.
        for (const Command::Form& form : command.forms) {
            AppendEntry(out, form.usage, form.help);
        }
    }
    return out;
}

// The whole text of --help: the version, the usage line, the option list and then the paths that
// hold on this machine. The assets folder is passed in by the caller, while the preference file is
// looked up here.
std::string CommandLine::HelpText(const std::string& lastAssetsFolder) {
    std::string out = std::string("whisker-rain ") + GameVersion() +
                      "\nusage: whisker-rain [options] [command]\n\n" + OptionList();
    out += "\nhere and now:\n";
    // The paths go through the same wrapping as the help texts, so a path with spaces in it may be
    // broken over two lines.
    AppendEntry(out, "preference file", DefaultPreferencePath().string());
    AppendEntry(out, "assets, at the last", lastAssetsFolder);
    return out;
}
