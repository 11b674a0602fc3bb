/*
 * Checks the command line on three levels: each option of the table against each kind of run,
 * whole lines with the values they must yield, and lines that must be refused with a given
 * message. ParseWords stands in for main by turning a list of words into argc and argv, so the
 * greater part runs inside the test process. The built binary is started just for what a parse
 * cannot show: exit status, the exact error text and the help output. The last test ties that help
 * and the README to the same generated list, so a changed option table needs a changed README.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"

#include "support/RunBinary.h"

namespace {

using Action = CommandLine::Parsed::Action;

// Puts a program name in front, as argv[0], and hands over pointers into the strings of words. The
// list must be complete before the pointers are taken, because a later insert could move the
// strings. There is no null pointer after the last word, so the parser has to go by the count.
CommandLine::Parsed ParseWords(std::vector<std::string> words) {
    words.insert(words.begin(), "whisker-rain");
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

// The words that choose a run, and where they go on the line.
struct Chooser {
    RunMode mode;
    std::vector<std::string> before;  // options that choose it
    std::vector<std::string> after;   // a command and its words
};

// A window is what a line without any choosing word gets, so its row is empty. A new kind of run
// needs a row here, or the test of the option table passes without ever trying it.
const Chooser kChoosers[] = {
    {RunMode::Window, {}, {}},
    {RunMode::Screenshot, {"--screenshot", "shots"}, {}},
    {RunMode::Headless, {"--headless"}, {}},
    {RunMode::Autoplay, {"--autoplay"}, {}},
    {RunMode::Replay, {"--replay", "run.rec"}, {}},
    {RunMode::Prefs, {}, {"prefs", "list"}},
    {RunMode::Tables, {}, {"tables", "check", "x.csv"}},
    {RunMode::Config, {}, {"config", "check", "x.xml"}},
    {RunMode::Balance, {}, {"balance", "--seeds", "2"}},
};

// A value each kind of argument accepts.
std::string SampleValue(const std::string& argument) {
    // The keys are the argument texts exactly as the option table writes them, so they must change
    // together with it.
    static const std::map<std::string, std::string> samples = {
        {"N", "5"},
        {"FILE", "some.file"},
        {"DIR", "folder"},
        {"WxH", "800x600"},
        {"L,T,R,B", "1,2,3,4"},
        {"keyboard|controller|touch", "touch"},
        {"perfect|human", "human"},
        {"MS", "120"},
    };
    const auto it = samples.find(argument);
    // An empty string means that no sample is known, so no sample may itself be empty. The caller
    // stops on it, which makes a new kind of argument show up as a missing sample and not as a
    // puzzling parse error.
    return it == samples.end() ? "" : it->second;
}

}  // namespace

// Every option of the table in every run: the runs it names take it, every other run refuses
// it with one line that names it, so the table is the only place the rule is written.
TEST(CommandLine, EachOptionGoesWithExactlyTheRunsItsRowNames) {
    for (const CommandLine::Option& option : CommandLine::Options()) {
        if (option.modes == 0) {
            continue;  // --help and --version act at once
        }
        for (const Chooser& chooser : kChoosers) {
            // The option under test joins the choosing options, before the command and its words.
            // For --prefs and the prefs command the line becomes: --prefs some.file prefs list.
            // Placed after the command, the option would count as one of the command's own words
            // and not be tested at all.
            std::vector<std::string> words = chooser.before;
            // The chooser's own option is already on the line.
            if (std::find(words.begin(), words.end(), option.name) == words.end()) {
                words.push_back(option.name);
                if (option.argument != nullptr) {
                    const std::string value = SampleValue(option.argument);
                    ASSERT_FALSE(value.empty()) << "no sample for " << option.argument;
                    words.push_back(value);
                }
            }
            words.insert(words.end(), chooser.after.begin(), chooser.after.end());
            const auto parsed = ParseWords(words);
            SCOPED_TRACE(std::string(option.name) + " in a " + CommandLine::ModeName(chooser.mode) +
                         " run");
            // The row is then judged by the run that came out. With --headless on the line and
            // --autoplay as the option, the result is an autoplay run, so the row of --autoplay
            // must hold the bit for Autoplay.
            if (parsed.action == Action::Run && parsed.options.mode != chooser.mode) {
                // An option that chooses a run of its own (--replay on a window's line).
                EXPECT_NE(option.modes & CommandLine::Take(parsed.options.mode), 0u);
                continue;
            }
            // The modes of an option are a set of bits, and Take gives the bit of one run, so a
            // nonzero overlap means that the row allows this run.
            if ((option.modes & CommandLine::Take(chooser.mode)) != 0) {
                EXPECT_EQ(parsed.action, Action::Run) << parsed.error;
                EXPECT_EQ(parsed.options.mode, chooser.mode);
            } else {
                EXPECT_EQ(parsed.action, Action::Fail);
                EXPECT_NE(parsed.error.find(option.name), std::string::npos) << parsed.error;
                EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
            }
        }
    }
}

TEST(CommandLine, LinesAsTheToolsAndTestsWriteThem) {
    auto run = ParseWords({"--prefs", "p.txt", "--headless", "--frames", "5", "--seed", "9",
                           "--screen", "800x600", "--safe-area", "1,2,3,4", "--dump-render"});
    // A failed parse leaves nothing worth comparing, so the test stops here and shows the parser's
    // message.
    ASSERT_EQ(run.action, Action::Run) << run.error;
    EXPECT_EQ(run.options.mode, RunMode::Headless);
    EXPECT_EQ(run.options.prefsPath, "p.txt");
    EXPECT_EQ(run.options.HeadlessFrames(), 5);
    EXPECT_EQ(run.options.seed, 9u);
    EXPECT_EQ(run.options.screenWidth, 800);
    EXPECT_EQ(run.options.screenHeight, 600);
    // The four numbers stand for left, top, right and bottom, so right is the third of 1,2,3,4.
    EXPECT_EQ(run.options.safeArea.right, 3.0f);
    EXPECT_TRUE(run.options.dumpRender);

    // With both options given, autoplay is the run that results, whatever their order suggests,
    // and --headless is no error beside it.
    run = ParseWords({"--headless", "--autoplay", "--record", "r.rec", "--memory-every", "600"});
    ASSERT_EQ(run.action, Action::Run) << run.error;
    EXPECT_EQ(run.options.mode, RunMode::Autoplay);
    EXPECT_EQ(run.options.recordPath, "r.rec");
    EXPECT_EQ(run.options.memoryEvery, 600);
    EXPECT_EQ(run.options.HeadlessFrames(), 600) << "the default";

    run = ParseWords({"--frames", "30", "--input", "controller", "--fullscreen"});
    ASSERT_EQ(run.action, Action::Run) << run.error;
    EXPECT_EQ(run.options.mode, RunMode::Window);
    EXPECT_EQ(run.options.frames, 30);
    EXPECT_EQ(run.options.input, InputSource::Controller);
    EXPECT_FALSE(ParseWords({}).options.frames.has_value()) << "a window runs until closed";

    // The command's own words are its own, options among them too.
    run = ParseWords({"--prefs", "p.txt", "prefs", "set", "--frames", "5"});
    ASSERT_EQ(run.action, Action::Run) << run.error;
    EXPECT_EQ(run.options.mode, RunMode::Prefs);
    EXPECT_EQ(run.options.commandArguments, (std::vector<std::string>{"set", "--frames", "5"}));

    // A repeated option is no error: the 2 replaces the 1.
    run = ParseWords({"--seed", "1", "--seed", "2", "--headless"});
    EXPECT_EQ(run.options.seed, 2u) << "the last value";

    // Help wins over the unknown option behind it, which would be an error on a line without
    // --help.
    EXPECT_EQ(ParseWords({"--headless", "--help", "--bogus"}).action, Action::Help);
    EXPECT_EQ(ParseWords({"-h"}).action, Action::Help);
    EXPECT_EQ(ParseWords({"--version"}).action, Action::Version);
}

TEST(CommandLine, BadLinesAreOneClearError) {
    struct Case {
        std::vector<std::string> words;
        const char* says;
    };
    // Numbers are read strictly: hexadecimal, a blank after a comma and "inf" are refused, and
    // both -3 and 100000001 fall outside what --frames takes. An empty word counts as a missing
    // value. Where two options clash, the message names the one that does not fit the run chosen,
    // so --screenshot is blamed beside --headless.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"--prefs"}, "--prefs needs FILE"},
        {{"--prefs", "", "prefs", "list"}, "--prefs needs FILE"},
        {{"--headless", "--frames", "-3"}, "--frames needs a whole number, not -3"},
        {{"--headless", "--frames", "100000001"}, "--frames needs a whole number"},
        {{"--headless", "--screen", "20000x600"}, "--screen needs WIDTHxHEIGHT"},
        {{"--headless", "--safe-area", "1,2,x,4"}, "--safe-area needs four pixel counts"},
        {{"--headless", "--safe-area", "0x10,0,0,0"}, "--safe-area needs four pixel counts"},
        {{"--headless", "--safe-area", "1, 2,3,4"}, "--safe-area needs four pixel counts"},
        {{"--headless", "--safe-area", "inf,0,0,0"}, "--safe-area needs four pixel counts"},
        {{"--autoplay", "--safe-area", "1,2,3,4"}, "--safe-area does not go with --autoplay"},
        {{"--input", "mouse"}, "--input needs keyboard, controller or touch, not mouse"},
        {{"--replay", "a.rec", "--record", "b.rec"}, "--record does not go with --replay"},
        {{"--autoplay", "--replay", "a.rec"}, "--autoplay does not go with --replay"},
        {{"--headless", "--autoplay", "--dump-render"}, "--dump-render does not go with"},
        {{"--headless", "--fullscreen"}, "--fullscreen does not go with --headless"},
        {{"--screenshot", "d", "--headless"}, "--screenshot does not go with --headless"},
        {{"--headless", "tables", "check", "x.csv"},
         "--headless runs the game and takes no command (got tables)"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& word : c.words) {
            // The quotes keep an empty word visible in the trace.
            line += "'" + word + "' ";
        }
        SCOPED_TRACE(line);
        const auto parsed = ParseWords(c.words);
        EXPECT_EQ(parsed.action, Action::Fail);
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    }
    // The binary says it in one line on standard error and exits 2.
    const auto bad = wr::RunGameBinary("--headless --fullscreen");
    EXPECT_EQ(bad.status, 2);
    // The whole output is compared, so one extra line from the binary fails here. The message
    // arrives in out although it goes to standard error.
    EXPECT_EQ(bad.out,
              "whisker-rain: --fullscreen does not go with --headless; it goes with "
              "runs of: window\n");
}

// The README shows the option list as --help prints it; both come from the table.
TEST(CommandLine, TheReadmeAndHelpShowTheTablesList) {
    const std::string list = CommandLine::OptionList();
    for (const CommandLine::Option& option : CommandLine::Options()) {
        EXPECT_NE(list.find(std::string("  ") + option.name), std::string::npos) << option.name;
    }
    for (const CommandLine::Command& command : CommandLine::Commands()) {
        // The blank after the name stops a command from being found as the mere start of a longer
        // word.
        EXPECT_NE(list.find(std::string("  ") + command.name + " "), std::string::npos)
            << command.name;
    }
    const auto help = wr::RunGameBinary("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(list), std::string::npos) << help.out;

    const std::filesystem::path readme = std::filesystem::path(WR_ASSETS_DIR) / ".." / "README.md";
    std::ifstream in(readme);
    ASSERT_TRUE(in) << readme;
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The line break in front ties the match to a heading at the start of a line. The search for
    // the fence starts from here, so code blocks earlier in the README do not count.
    const std::size_t section = text.find("\n## Options and designer tools\n");
    ASSERT_NE(section, std::string::npos);
    const std::string open = "```text\n";
    const std::size_t begin = text.find(open, section);
    ASSERT_NE(begin, std::string::npos);
    const std::size_t end = text.find("```\n", begin + open.size());
    ASSERT_NE(end, std::string::npos);
    // Cuts out what lies between the fences. The opening fence has 8 characters, so with begin at
    // 100 and end at 150 the text starts at 108 and is 42 long. A single different blank is enough
    // to fail.
    EXPECT_EQ(text.substr(begin + open.size(), end - begin - open.size()), list)
        << "README.md's option list differs from the table; the table's list is:\n"
        << list;
}
