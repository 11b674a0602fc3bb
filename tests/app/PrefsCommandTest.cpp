/*
 * Checks the prefs command at two levels and the rule that picks its file. Most tests call
 * RunPrefsCommand in process through RunPrefs, against a memory store when only the command's
 * logic matters and a file store when saving or opening must fail. The last prefs test and the
 * last path test start the real binary, so argument parsing and the environment take part too.
 * Exit codes are the common thread: 0 for success, 1 when the file cannot be used or saved, 2 for
 * bad usage.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/DefaultPaths.h"
#include "app/PrefsCommand.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace {

using Kind = wr::PreferenceStore::Kind;

struct PrefsResult {
    int code;
    std::string out;
    std::string err;
};

// Takes the words by value because argv needs writable char pointers into them. Those pointers
// stay good only while the vector and its strings are left unchanged, which holds until the call
// returns.
PrefsResult RunPrefs(wr::PreferenceStore& store, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // Ends the array with a null as main's argv does, without counting it: {"get", "Jelly"} gives
    // a count of 2 and three pointers. No program name comes first, so argv[0] is the command
    // itself.
    argv.push_back(nullptr);
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunPrefsCommand(store, static_cast<int>(words.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// A value becomes an int only when it is a plain decimal number that fits 32 bits. 2147483647 is
// stored as Int, one more is stored as Text, and so are a plus sign, a leading space, a fraction,
// a lone minus and an empty value. set-text skips that choice, so its 12 stays text.
TEST(PrefsCommand, SetChoosesTheKindFromTheValue) {
    struct Case {
        std::vector<std::string> words;
        Kind kind;
        int intValue;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{"set", "Jelly", "12"}, Kind::Int, 12, ""},
        {{"set", "Jelly", "-7"}, Kind::Int, -7, ""},
        {{"set", "Jelly", "2147483647"}, Kind::Int, INT_MAX, ""},
        {{"set", "Jelly", "-2147483648"}, Kind::Int, INT_MIN, ""},
        {{"set", "Jelly", "2147483648"}, Kind::Text, 0, "2147483648"},
        {{"set", "Jelly", "+5"}, Kind::Text, 0, "+5"},
        {{"set", "Jelly", " 5"}, Kind::Text, 0, " 5"},
        {{"set", "Jelly", "5.0"}, Kind::Text, 0, "5.0"},
        {{"set", "Jelly", "-"}, Kind::Text, 0, "-"},
        {{"set", "Jelly", ""}, Kind::Text, 0, ""},
        {{"set", "Language", "Korean"}, Kind::Text, 0, "Korean"},
        {{"set-text", "Jelly", "12"}, Kind::Text, 0, "12"},
    };
    for (const Case& c : cases) {
        wr::MemoryPreferenceStore store;
        const PrefsResult result = RunPrefs(store, c.words);
        const std::string label = c.words[0] + " " + c.words[1] + " '" + c.words[2] + "'";
        EXPECT_EQ(result.code, 0) << label;
        EXPECT_EQ(result.out, "") << label;
        // Compares the whole list, so a stray second entry fails as well. The half a kind does not
        // use must keep its default: 0 beside a text, an empty text beside an int.
        const std::vector<wr::PreferenceStore::Entry> expected = {
            {c.words[1], c.kind, c.intValue, c.text}};
        EXPECT_EQ(store.Entries(), expected) << label;
    }
}

// Falling back to text is still a success, so the code stays 0 and only standard error tells the
// user that the number did not fit.
TEST(PrefsCommand, OutOfRangeNumberIsStoredAsTextAndSaysSo) {
    wr::MemoryPreferenceStore store;
    const PrefsResult result = RunPrefs(store, {"set", "Jelly", "99999999999"});
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(result.err.find("32-bit"), std::string::npos) << result.err;
}

// The value goes out raw with one newline added, so a stored line break is not escaped here as it
// is by list. That newline also tells an empty value ("\n") from a missing key (no output), since
// both exit with 0.
TEST(PrefsCommand, GetPrintsTheValueAloneOrNothing) {
    wr::MemoryPreferenceStore store;
    store.SetInt("Jelly", 12);
    store.SetString("scoreString", "450,5,120,3");
    store.SetString("note", "two\nlines");
    store.SetString("empty", "");
    EXPECT_EQ(RunPrefs(store, {"get", "Jelly"}).out, "12\n");
    EXPECT_EQ(RunPrefs(store, {"get", "scoreString"}).out, "450,5,120,3\n");
    EXPECT_EQ(RunPrefs(store, {"get", "note"}).out, "two\nlines\n");
    EXPECT_EQ(RunPrefs(store, {"get", "empty"}).out, "\n");
    const PrefsResult missing = RunPrefs(store, {"get", "IsBGMOn"});
    EXPECT_EQ(missing.code, 0);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "");
}

// Keys are added out of order and come back sorted, capitals first. Tabs and line breaks inside a
// value are written as \t and \n, so each entry keeps to one line of three tab-separated fields.
TEST(PrefsCommand, ListShowsEveryEntryOnOneLineInKeyOrder) {
    wr::MemoryPreferenceStore store;
    store.SetString("scoreString", "450,5");
    store.SetInt("Jelly", -3);
    store.SetString("note", "a\tb\nc");
    const PrefsResult result = RunPrefs(store, {"list"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out,
              "Jelly\tint\t-3\n"
              "note\ttext\ta\\tb\\nc\n"
              "scoreString\ttext\t450,5\n");
    wr::MemoryPreferenceStore empty;
    EXPECT_EQ(RunPrefs(empty, {"list"}).out, "");
}

TEST(PrefsCommand, BadUsagePrintsUsageToStandardErrorAndExitsTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"set", "Jelly"},
        {"set", "Jelly", "1", "2"},
        {"set-text"},
    };
    for (const auto& words : cases) {
        wr::MemoryPreferenceStore store;
        const PrefsResult result = RunPrefs(store, words);
        // The first case has no words, so words[0] would read past the end of an empty vector.
        const std::string label = words.empty() ? "(nothing)" : words[0];
        EXPECT_EQ(result.code, 2) << label;
        EXPECT_EQ(result.out, "") << label;
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << label;
        EXPECT_TRUE(store.Entries().empty()) << label;
    }
    // Help that was asked for is a success and goes to standard output, unlike the same usage text
    // after a mistake.
    wr::MemoryPreferenceStore store;
    const PrefsResult help = RunPrefs(store, {"help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage:"), std::string::npos);
}

TEST(PrefsCommand, AChangeThatCannotBeSavedFailsTheCommand) {
    wr::ScratchFolder folder;
    // A folder path through a regular file cannot be written, even by root.
    wr::ScratchFolder::WriteFile(folder / "blocker", "a file where a folder should be");
    // Declared before the store, so it outlives it and also catches what the store logs while it
    // is opened or destroyed.
    wr::CapturingLogSink log;
    wr::FilePreferenceStore store(folder / "blocker" / "prefs.txt");
    const PrefsResult result = RunPrefs(store, {"set", "Jelly", "5"});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("could not be saved"), std::string::npos);
    EXPECT_GE(log.Count(wr::LogLevel::Error, "Could not save"), 1);
}

TEST(PrefsCommand, APathThatIsNoFileFailsEveryCommandAndIsLeftAlone) {
    namespace fs = std::filesystem;
    // Each maker puts something other than a regular file at the path. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    const std::vector<std::pair<const char*, void (*)(const fs::path&)>> paths = {
        {"folder", [](const fs::path& path) { fs::create_directory(path); }},
        {"link loop",
         [](const fs::path& path) {
             // A relative link target is resolved from the link's own folder, so prefs.txt leads
             // to prefs.txt.loop and back again, and following it never ends.
             fs::create_symlink("prefs.txt.loop", path);
             fs::create_symlink("prefs.txt", path.string() + ".loop");
         }},
        {"link to a device", [](const fs::path& path) { fs::create_symlink("/dev/null", path); }},
    };
    const std::vector<std::vector<std::string>> commands = {
        {"list"}, {"get", "Jelly"}, {"set", "Jelly", "5"}, {"set-text", "Language", "ko"}};
    for (const auto& [name, make] : paths) {
        for (const auto& words : commands) {
            wr::ScratchFolder folder;
            const fs::path path = folder / "prefs.txt";
            make(path);
            // Looks at the link itself rather than its target. Following the loop would fail, and
            // following the device link would hide its replacement by another kind of link target.
            const auto kind = fs::symlink_status(path).type();
            wr::CapturingLogSink log;
            wr::FilePreferenceStore store(path);
            const PrefsResult result = RunPrefs(store, words);
            const std::string label = std::string(name) + ": " + words[0];
            EXPECT_EQ(result.code, 1) << label;
            EXPECT_NE(result.err.find(path.string()), std::string::npos) << label << result.err;
            EXPECT_EQ(fs::symlink_status(path).type(), kind) << label;
            // Also asks about the link itself: a looping link moved to this name would not count
            // as existing if it were followed.
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "prefs.txt.damaged"))) << label;
        }
    }
}

// Three values of 5 MiB make 15 MiB, which saves. Replacing one with 10 MiB would make 20 MiB,
// which goes over the store's limit, so the save is refused and the file must keep its old
// contents.
TEST(PrefsCommand, ASetThatWouldOutgrowTheFileFailsAndKeepsTheStoredValue) {
    wr::ScratchFolder folder;
    const std::string big(5u * 1024u * 1024u, 'x');
    wr::FilePreferenceStore store(folder / "prefs.txt");
    for (const char* key : {"a", "b", "c"}) {
        store.SetString(key, big);
    }
    ASSERT_TRUE(store.Save());
    // Created after the good save, so the count of exactly one covers the command alone.
    wr::CapturingLogSink log;
    const PrefsResult result = RunPrefs(store, {"set-text", "a", big + big});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("could not be saved"), std::string::npos);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "limit"), 1);
    // A second store reads the file again, since the first one's memory would not show what is on
    // disk.
    EXPECT_EQ(wr::FilePreferenceStore(folder / "prefs.txt").GetString("a"), big);
}

TEST(PrefsCommand, TheBinaryLeavesAFolderAloneAndRefusesAnEmptyPrefsPath) {
    wr::ScratchFolder folder;
    const auto path = folder / "prefs.txt";
    std::filesystem::create_directory(path);
    const auto list = wr::RunGameBinary("--prefs '" + path.string() + "' prefs list");
    EXPECT_EQ(list.status, 1) << list.out;
    EXPECT_NE(list.out.find(path.string()), std::string::npos) << list.out;
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.txt.damaged"));

    const auto empty = wr::RunGameBinary("--prefs '' prefs list");
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.out.find("--prefs"), std::string::npos) << empty.out;
}

TEST(DefaultPaths, DataHomeThenHomeThenAFallbackButNeverTheRootFolder) {
    // The fallback folders can be shared between users, so the user id becomes part of the name:
    // id 1000 gives whisker-rain-1000.
    const std::string perUser = "whisker-rain-" + std::to_string(::getuid());
    struct Case {
        const char* dataHome;
        const char* home;
        const char* current;
        std::string expected;
    };
    // The candidates are tried in the order data home, home, current folder, temporary folder.
    // With "/", "/" and "/work" the first two are the root and are passed over, so /work is used.
    // In the last row "/." also counts as the root and the current folder is empty, which leaves
    // /var/tmp.
    const Case cases[] = {
        {"/data", "/home/cat", "/work", "/data/whisker-rain/prefs.txt"},
        {nullptr, "/home/cat", "/work", "/home/cat/.local/share/whisker-rain/prefs.txt"},
        // Empty and relative data homes are ignored, as the base-directory convention asks.
        {"", "/home/cat", "/work", "/home/cat/.local/share/whisker-rain/prefs.txt"},
        {"relative/data", "/home/cat", "/work", "/home/cat/.local/share/whisker-rain/prefs.txt"},
        // No home: the current folder, then the temporary one; never the root folder.
        {nullptr, nullptr, "/work", "/work/" + perUser + "/prefs.txt"},
        {"", "", "/work", "/work/" + perUser + "/prefs.txt"},
        {"", "relative", "/work", "/work/" + perUser + "/prefs.txt"},
        {"/", "/", "/work", "/work/" + perUser + "/prefs.txt"},
        {nullptr, nullptr, "/", "/var/tmp/" + perUser + "/prefs.txt"},
        {nullptr, "/.", "", "/var/tmp/" + perUser + "/prefs.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)") + " " + c.current);
        EXPECT_EQ(DefaultPreferencePath(c.dataHome, c.home, c.current, "/var/tmp"), c.expected);
    }
    // Without a temporary folder either, the rule ends at /tmp. The two parent_path calls strip
    // prefs.txt and then the per-user folder.
    EXPECT_EQ(DefaultPreferencePath(nullptr, nullptr, "/", "").parent_path().parent_path(), "/tmp");
}

// Every run asks the same rule: the prefs command reads the file a window run wrote, also with
// an empty XDG_DATA_HOME (where SDL's own folder rule used to make /whisker-rain/).
TEST(DefaultPaths, TheWindowAndThePrefsCommandShareOneFile) {
    wr::ScratchFolder home;
    // env sets these for the child process only. The offscreen and dummy drivers let the window
    // run work without a display or a sound device.
    const std::string env = "HOME='" + home.Path().string() +
                            "' XDG_DATA_HOME= SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    const std::filesystem::path expected =
        home.Path() / ".local" / "share" / "whisker-rain" / "prefs.txt";
    const auto help = wr::RunBinaryAt("/usr/bin/env", env + "'" WR_GAME_BINARY "' --help");
    EXPECT_NE(help.out.find(expected.string()), std::string::npos) << help.out;

    // The display and GL libraries SDL loads keep allocations they never free (as in the window
    // tests), so the leak check is off for the window's run alone.
    const auto window =
        wr::RunBinaryAt("/usr/bin/env", env + "ASAN_OPTIONS=detect_leaks=0 '" WR_GAME_BINARY
                                              "' --frames 20 --seed 3");
    // The checks below depend on what this run wrote, so the test stops here if it failed.
    ASSERT_EQ(window.status, 0) << window.out;
    EXPECT_NE(window.out.find("preference file: " + expected.string()), std::string::npos)
        << window.out;
    ASSERT_TRUE(std::filesystem::is_regular_file(expected)) << window.out;
    const auto list = wr::RunBinaryAt("/usr/bin/env", env + "'" WR_GAME_BINARY "' prefs list");
    EXPECT_EQ(list.status, 0) << list.out;
    // The home folder starts out empty and an empty store lists nothing, so this entry can only
    // come from the window run's file.
    EXPECT_NE(list.out.find("Jelly\tint\t0"), std::string::npos) << "what the window stored\n"
                                                                 << list.out;
}

}  // namespace
