/*
 * Checks or writes the app config file for the `config` command. RunConfigCommand picks the
 * subcommand from the first word and passes the rest on with the two output streams. Config holds
 * the settings as static state, so both subcommands reset it to the defaults before reading a file
 * into it. Each creates its log sink before that read, then prints the resulting settings and the
 * captured lines.
 */
#include "app/ConfigCommand.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/TablesCommand.h"
#include "data/Config.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/storage/AtomicFile.h"
#include "platform/text/Culture.h"

namespace {

// 1024 * 1024 = 1,048,576 bytes, the limit ReadFile hands to AtomicFile::Read.
constexpr std::size_t kMaxConfigBytes = 1024u * 1024u;

void ConfigUsage(std::ostream& err) {
    err << "usage: config check FILE\n"
           "       config write [--out FILE] [--version V] [--version-code C]"
           " [--market-url URL] [--online true|false]\n";
}

void PrintSettings(std::ostream& out) {
    out << "Version = \"" << EscapeCell(Config::Version()) << "\"\n"
        << "VersionCode = \"" << EscapeCell(Config::VersionCode()) << "\"\n"
        << "MarketURL = \"" << EscapeCell(Config::MarketURL()) << "\"\n"
        << "IsOnlineTableMode = " << (Config::IsOnlineTableMode() ? "true" : "false") << "\n";
}

void PrintConfigLog(const wr::CapturingLogSink& log, std::ostream& out) {
    for (const auto& line : log.Lines()) {
        out << "log " << wr::LogLevelName(line.level) << ": " << EscapeCell(line.text) << "\n";
    }
}

// Reads a config file into the settings; Missing when it cannot be read at all.
Config::ReadStatus ReadFile(const std::filesystem::path& file, std::ostream& err) {
    std::string text;
    std::string error;
    const auto status = wr::AtomicFile::Read(file, kMaxConfigBytes, text, error);
    if (status != wr::AtomicFile::ReadStatus::Ok) {
        err << "config: cannot read " << file.string() << ": "
            << (status == wr::AtomicFile::ReadStatus::Missing ? "no such file" : error) << "\n";
        // Any failed read comes back as Missing, not just an absent file; only the message on
        // `err` tells them apart.
        return Config::ReadStatus::Missing;
    }
    return Config::ReadXmlText(text);
}

int CheckConfig(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        ConfigUsage(err);
        return 2;
    }
    // Without the reset, a setting that FILE leaves out could show a value from an earlier read.
    Config::ResetToDefaults();
    wr::CapturingLogSink log;
    const Config::ReadStatus status = ReadFile(args[0], err);
    if (status == Config::ReadStatus::Missing) {
        return 1;
    }
    PrintSettings(out);
    PrintConfigLog(log, out);
    // A file the game would ignore as a whole is an error for the designer who checks it.
    if (status != Config::ReadStatus::Read) {
        err << "config check: " << args[0]
            << (status == Config::ReadStatus::NotWellFormed ? " is not well-formed XML"
                                                            : " has no Root element")
            << "; the game keeps its built-in settings\n";
        return 1;
    }
    return 0;
}

int Write(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path file = Config::DefaultWritePath();
    struct Change {
        std::string option;
        std::string value;
    };
    // Changes wait until all words are parsed: --out may come last, and the existing file has to
    // be read before the changes go over it. They are applied in order, so the last value wins
    // when an option is repeated.
    std::vector<Change> changes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Options come in pairs, so a lone last word is bad usage. With `--out a.xml --version`,
        // the first pass uses indexes 0 and 1; at i = 2 the test 3 >= 3 returns 2.
        if (i + 1 >= args.size()) {
            ConfigUsage(err);
            return 2;
        }
        const std::string& option = args[i];
        const std::string& value = args[++i];
        if (option == "--out") {
            file = value;
        } else if (option == "--version" || option == "--version-code" ||
                   option == "--market-url" || option == "--online") {
            changes.push_back({option, value});
        } else {
            ConfigUsage(err);
            return 2;
        }
    }
    Config::ResetToDefaults();
    wr::CapturingLogSink log;
    std::error_code ec;
    // The error_code overload does not throw; a failed lookup counts as no file and the defaults
    // stand.
    if (std::filesystem::exists(file, ec)) {
        ReadFile(file, err);
    }
    for (const Change& change : changes) {
        if (change.option == "--version") {
            Config::SetVersion(change.value);
        } else if (change.option == "--version-code") {
            Config::SetVersionCode(change.value);
        } else if (change.option == "--market-url") {
            Config::SetMarketURL(change.value);
        } else {
            bool online = false;
            // Returning here comes before WriteXml, so a bad --online value does not get as far as
            // writing the file.
            if (!wr::Culture::Invariant().TryParseBool(change.value, online)) {
                err << "config write: --online takes true or false\n";
                return 2;
            }
            Config::SetIsOnlineTableMode(online);
        }
    }
    const bool written = Config::WriteXml(file);
    PrintSettings(out);
    PrintConfigLog(log, out);
    if (!written) {
        return 1;
    }
    out << "written: " << file.string() << "\n";
    return 0;
}

}  // namespace

int RunConfigCommand(int argc, char** argv) {
    return RunConfigCommand(argc, argv, std::cout, std::cerr);
}

int RunConfigCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // argv[0] is the subcommand, not the program name, and exists only when argc is at least 1.
    // With argc = 1 `args` is empty: check reports usage, while write goes on with the default
    // path.
    if (argc < 1) {
        ConfigUsage(err);
        return 2;
    }
    const std::string command = argv[0];
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (command == "check") {
        return CheckConfig(args, out, err);
    }
    if (command == "write") {
        return Write(args, out, err);
    }
    ConfigUsage(err);
    return 2;
}
