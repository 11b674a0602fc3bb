#pragma once

#include <string>
#include <vector>

#include "app/RunOptions.h"

// The binary's command line as one table: every option with its argument, its help text and
// the runs that take it. Parsing, the conflict check, `--help` and the README's option list
// all come from that table, so none of them can drift from the others.
class CommandLine {
public:
    using ModeSet = unsigned;
    static constexpr ModeSet Take(RunMode mode) { return 1u << static_cast<unsigned>(mode); }
    template <typename... Modes>
    static constexpr ModeSet Take(RunMode first, Modes... rest) {
        return Take(first) | Take(rest...);
    }

    // One option. `apply` stores the value (empty for a switch); false with `error` saying
    // what the value should have been.
    struct Option {
        const char* name;      // "--frames"
        const char* argument;  // "N"; nullptr: a switch
        const char* help;
        ModeSet modes;  // the runs that take it
        bool (*apply)(RunOptions& options, const std::string& value, std::string& error);
    };

    // One designer command: its word, its run and one usage line per form.
    struct Command {
        struct Form {
            const char* usage;  // "prefs get KEY"
            const char* help;
        };
        const char* name;
        RunMode mode;
        std::vector<Form> forms;
        int (*run)(const RunOptions& options);
    };

    struct Parsed {
        enum class Action { Run, Help, Version, Fail };
        Action action = Action::Run;
        RunOptions options;
        std::string error;  // with Fail: one line saying what is wrong
    };

    static const std::vector<Option>& Options();
    static const std::vector<Command>& Commands();

    // Reads argv[1..argc): options first, then at most one command and its words.
    static Parsed Parse(int argc, const char* const* argv);

    // Whether the run `mode` takes the option `name` (e.g. "--assets").
    static bool Takes(RunMode mode, const std::string& name);
    // "window", "headless", "prefs", ...
    static const char* ModeName(RunMode mode);

    // The options and the commands, as --help prints them and the README shows them.
    static std::string OptionList();
    // All of --help: the version, the usage line, OptionList() and the defaults in force now
    // (`lastAssetsFolder` is where a run looks for the assets when nothing nearer has them).
    static std::string HelpText(const std::string& lastAssetsFolder);
};
