/*
 * Runs one command on a preference store and turns the outcome into an exit code. The checks run
 * in a fixed order: a missing word, help, a problem of the store, then the word itself, whose
 * branch counts its operands before reading them. Results go to one stream and complaints to the
 * other, and the shorter overload passes the standard ones. Both ways of storing a value change
 * the store first and then save it, so success is reported only once the save has worked.
 */
#include "app/PrefsCommand.h"

#include <iostream>
#include <string>
#include <string_view>

#include "platform/storage/PreferenceFileFormat.h"
#include "platform/text/ParseInteger.h"

namespace {

constexpr int kDone = 0;
// Also returned when the store has a problem and no change was tried.
constexpr int kNotSaved = 1;
constexpr int kBadUsage = 2;

void PrintUsage(std::ostream& stream) {
    stream << "usage: whisker-rain [--prefs FILE] prefs list\n"
              "       whisker-rain [--prefs FILE] prefs get KEY\n"
              "       whisker-rain [--prefs FILE] prefs set KEY VALUE\n"
              "       whisker-rain [--prefs FILE] prefs set-text KEY VALUE\n"
              "set stores an integer when VALUE is a decimal integer from -2147483648 to\n"
              "2147483647 and a text otherwise; set-text always stores a text.\n";
}

int BadUsage(std::ostream& err, std::string_view problem) {
    err << "whisker-rain prefs: " << problem << "\n";
    PrintUsage(err);
    return kBadUsage;
}

int Saved(wr::PreferenceStore& store, std::ostream& err) {
    if (store.Save()) {
        return kDone;
    }
    err << "whisker-rain prefs: the change could not be saved\n";
    return kNotSaved;
}

}  // namespace

int RunPrefsCommand(wr::PreferenceStore& store, int argc, char** argv) {
    return RunPrefsCommand(store, argc, argv, std::cout, std::cerr);
}

int RunPrefsCommand(wr::PreferenceStore& store, int argc, char** argv, std::ostream& out,
                    std::ostream& err) {
    if (argc < 1 || argv == nullptr || argv[0] == nullptr) {
        return BadUsage(err, "missing subcommand");
    }
    // The first word is the command itself, not a program name: "set KEY VALUE" arrives with argc
    // 3 and leaves 2 operands.
    const std::string_view command = argv[0];
    const int operands = argc - 1;

    // Answered before the store is looked at, so help works even with an unusable preference file.
    if (command == "help" || command == "--help" || command == "-h") {
        PrintUsage(out);
        return kDone;
    }
    // A path that is no usable file is never touched, and a tool that could not read or keep
    // anything must not look as if it had.
    if (const std::string problem = store.Problem(); !problem.empty()) {
        err << "whisker-rain prefs: " << problem << "\n";
        return kNotSaved;
    }
    if (command == "list") {
        if (operands != 0) {
            return BadUsage(err, "list takes no arguments");
        }
        // Escaped like the file, so every entry stays on one line whatever its text holds.
        for (const wr::PreferenceStore::Entry& entry : store.Entries()) {
            const bool isInt = entry.kind == wr::PreferenceStore::Kind::Int;
            out << wr::PreferenceFileFormat::Escape(entry.key) << '\t' << (isInt ? "int" : "text")
                << '\t'
                << (isInt ? std::to_string(entry.intValue)
                          : wr::PreferenceFileFormat::Escape(entry.text))
                << '\n';
        }
        return kDone;
    }
    if (command == "get") {
        if (operands != 1) {
            return BadUsage(err, "get takes one KEY");
        }
        const std::string_view key = argv[1];
        for (const wr::PreferenceStore::Entry& entry : store.Entries()) {
            if (entry.key == key) {
                if (entry.kind == wr::PreferenceStore::Kind::Int) {
                    out << entry.intValue << '\n';
                } else {
                    // Written raw, unlike in list, so a text holding a line break spans several
                    // lines here.
                    out << entry.text << '\n';
                }
                break;
            }
        }
        // A missing key ends here too, with code 0 and no output at all, whereas an empty text
        // prints a bare line break.
        return kDone;
    }
    if (command == "set" || command == "set-text") {
        if (operands != 2) {
            return BadUsage(err, std::string(command) + " takes a KEY and a VALUE");
        }
        const std::string_view key = argv[1];
        const std::string_view value = argv[2];
        int number = 0;
        // For set-text the parser is skipped and the result fixed to NotInteger, so "set-text KEY
        // 12" stores the text 12 while "set KEY 12" stores a number.
        const wr::IntegerParse parsed =
            command == "set" ? wr::ParseInteger(value, number) : wr::IntegerParse::NotInteger;
        if (parsed == wr::IntegerParse::Ok) {
            store.SetInt(key, number);
            return Saved(store, err);
        }
        if (parsed == wr::IntegerParse::OutOfRange) {
            // Said aloud, since the game reads this key as a number and would see its default.
            err << "whisker-rain prefs: " << value
                << " is outside the 32-bit integer range; stored as a text\n";
        }
        // Reached with a value of 2147483648 as well: the warning does not change the exit code,
        // which depends on the save alone.
        store.SetString(key, value);
        return Saved(store, err);
    }
    // Needs a usable store to get here; with a store problem, a misspelled word ends with 1
    // instead of 2.
    return BadUsage(err, "unknown subcommand " + std::string(command));
}
