/*
 * Checks which shared libraries the built binary loads in each kind of run, and what it says when
 * one of its own modules cannot be loaded. RunAndList starts the binary with the dynamic loader's
 * tracing switched on and turns the trace into a set of file names, which AnyOf searches for
 * fragments. The failure cases use links to the binary in scratch folders, where the files beside
 * it can be left out, spoiled or swapped. The SharedModule tests cover the search path and the
 * error text without starting the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/NetworkModule.h"
#include "app/SharedModule.h"
#include "app/WindowModule.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The modules are built into this folder too, which is where the swapped case copies them from.
const fs::path kBuild = fs::path(WR_GAME_BINARY).parent_path();

// What the binary runs with: the libraries the dynamic loader started, by file name, from
// LD_DEBUG's report, and the run itself.
struct LoadedRun {
    // Its out mixes the loader's trace with what the program printed, so tests search it for text
    // and do not compare it whole.
    wr::BinaryResult run;
    std::set<std::string> libraries;
};

// The variables are set through env, so they reach the binary alone and leave the test process as
// it is. The environment text is pasted in unquoted to allow several settings, so a value with a
// blank would need its own quotes.
LoadedRun RunAndList(const std::string& binary, const std::string& environment,
                     const std::string& arguments) {
    LoadedRun loaded;
    loaded.run = wr::RunBinaryAt("/usr/bin/env",
                                 "LD_DEBUG=libs " + environment + " '" + binary + "' " + arguments);
    std::istringstream lines(loaded.run.out);
    std::string line;
    // The loader writes such a line for each library it initialises, also for one opened later
    // with dlopen, so modules are seen as well. From "calling init: /lib/libc.so.6" the part after
    // the marker is taken and cut down to "libc.so.6".
    const std::string marker = "calling init: ";
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos) {
            loaded.libraries.insert(fs::path(line.substr(at + marker.size())).filename());
        }
    }
    return loaded;
}

// The first loaded library whose name has one of the fragments, or "".
std::string AnyOf(const std::set<std::string>& libraries, const std::vector<std::string>& names) {
    // A fragment may match anywhere in the name, so "libSDL2" finds both "libSDL2-2.0.so.0" and
    // the mixer library. Returning the name, and not just true, lets a failed comparison with ""
    // say which library slipped in.
    for (const std::string& library : libraries) {
        for (const std::string& name : names) {
            if (library.find(name) != std::string::npos) {
                return library;
            }
        }
    }
    return "";
}

// What a window, its sound and pictures, or a download would bring.
const std::vector<std::string> kWindowLibraries = {
    "whisker-rain-sdl", "libSDL2", "libX11", "libwayland", "libasound", "libpulse",
    "libfreetype",      "libpng",  "libGL",  "libEGL",     "libdrm",    "libjpeg"};
const std::vector<std::string> kNetworkLibraries = {"whisker-rain-curl", "libcurl",   "libssl",
                                                    "libcrypto",         "libgnutls", "libnghttp2"};

// Gives the binary a second home, away from its modules. A hard link is a full name of the file,
// so resolving links cannot lead back to the build folder, as it would with a symbolic link.
fs::path LinkBinary(const fs::path& folder) {
    fs::create_directories(folder);
    std::error_code error;
    // A hard link cannot cross file systems, and the scratch folder may lie on another one. The
    // error is therefore caught in a variable and answered with a copy; if that fails too, it
    // throws and the test fails.
    fs::create_hard_link(WR_GAME_BINARY, folder / "whisker-rain", error);
    if (error) {
        fs::copy_file(WR_GAME_BINARY, folder / "whisker-rain");
    }
    return folder / "whisker-rain";
}

wrtest::LoopbackHttpServer::Response ConfigSheet(const std::string&) {
    wrtest::LoopbackHttpServer::Response response;
    response.body = "Key,Type,Value\nx\nfrom,string,sheet";
    return response;
}

}  // namespace

TEST(SharedModule, IsLookedForBesideTheBinaryThenInTheInstalledLibraryFolder) {
    // The two library folders hang off the parent of the binary's folder: /opt/wr/build gives
    // /opt/wr/lib. The paths are returned in search order, whether or not a file is there. An
    // unknown folder, given as an empty path, yields no candidates.
    EXPECT_EQ(SharedModule::Candidates("/opt/wr/build", "m.so"),
              (std::vector<fs::path>{"/opt/wr/build/m.so", "/opt/wr/lib/whisker-rain/m.so",
                                     "/opt/wr/lib/games/whisker-rain/m.so"}));
    EXPECT_EQ(SharedModule::Candidates("/usr/games", "m.so"),
              (std::vector<fs::path>{"/usr/games/m.so", "/usr/lib/whisker-rain/m.so",
                                     "/usr/lib/games/whisker-rain/m.so"}));
    EXPECT_TRUE(SharedModule::Candidates("", "m.so").empty());
}

TEST(SharedModule, AModuleThatCannotBeOpenedSaysWhyForEveryFileTried) {
    wr::ScratchFolder folder;
    wr::ScratchFolder::WriteFile(folder / "junk.so", "not a shared object");
    // Starts with old text to show that a failure replaces the message and does not add to it.
    std::string error = "stale";
    EXPECT_EQ(SharedModule::Entry({folder / "none.so", folder / "junk.so"}, "entry", error),
              nullptr);
    EXPECT_NE(error.find((folder / "none.so").string() + " (no such file)"), std::string::npos)
        << error;
    // What follows the bracket is left open, because for a file that exists but is no library the
    // reason is worded by the system's loader.
    EXPECT_NE(error.find((folder / "junk.so").string() + " ("), std::string::npos) << error;
    EXPECT_EQ(error.find("stale"), std::string::npos) << error;
    EXPECT_EQ(SharedModule::Entry({}, "entry", error), nullptr);
    EXPECT_EQ(error, "no place to look for it");
}

// Runs without a window, and the designer tools, start without the window's, the sound's, the
// pictures' and the network's libraries; nothing of them is loaded on the way either.
TEST(Modules, RunsWithoutAWindowOrADownloadLoadNeitherModuleNorItsLibraries) {
    wr::ScratchFolder folder;
    // Runs that read prefs get a file in the scratch folder, so the result does not depend on what
    // the user of this machine has saved. The blank at the end separates it from the options that
    // follow.
    const std::string prefs = "--prefs '" + (folder / "p.txt").string() + "' ";
    const std::string tables = std::string(WR_ASSETS_DIR) + "/Resources/Table/";
    const std::vector<std::string> runs = {
        prefs + "--headless --frames 30",
        prefs + "--headless --frames 10 --dump-render",
        prefs + "--headless --autoplay --frames 600",
        prefs + "prefs list",
        "tables check '" + tables + "2013985227.csv' --form stage",
        "config check '" + std::string(WR_ASSETS_DIR) + "/Resources/Config.xml'",
        "balance --seeds 2 --frames 600 --jobs 2",
        "--help",
    };
    for (const std::string& arguments : runs) {
        SCOPED_TRACE(arguments);
        const LoadedRun loaded = RunAndList(WR_GAME_BINARY, "", arguments);
        EXPECT_EQ(loaded.run.status, 0) << loaded.run.out.substr(0, 4000);
        // Guards the two checks below: if the trace were missing or worded differently, the set
        // would be empty and both would pass without proving anything. The output is cut to 4000
        // characters because a trace is long.
        ASSERT_TRUE(loaded.libraries.count("libc.so.6")) << "LD_DEBUG said nothing\n"
                                                         << loaded.run.out.substr(0, 4000);
        EXPECT_EQ(AnyOf(loaded.libraries, kWindowLibraries), "");
        EXPECT_EQ(AnyOf(loaded.libraries, kNetworkLibraries), "");
    }
}

// A window loads the window module and SDL, a download the network module and libcurl; each
// without the other's.
TEST(Modules, AWindowAndADownloadEachLoadTheirOwnModule) {
    wr::ScratchFolder folder;
    // The offscreen and dummy drivers let a window run on a machine without display or sound card.
    // The sanitizer option turns leak reports off, which would otherwise change the exit status in
    // a build that has them.
    const LoadedRun window =
        RunAndList(WR_GAME_BINARY,
                   "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0",
                   "--prefs '" + (folder / "p.txt").string() + "' --frames 3");
    EXPECT_EQ(window.run.status, 0) << window.run.out.substr(0, 4000);
    // The module must match by its full file name, while the system libraries are found by
    // fragments, since their names carry version numbers.
    EXPECT_TRUE(window.libraries.count(WindowModule::kFile)) << window.run.out.substr(0, 4000);
    EXPECT_NE(AnyOf(window.libraries, {"libSDL2-2.0"}), "");
    EXPECT_NE(AnyOf(window.libraries, {"libSDL2_mixer"}), "");

    // The server lives in the test process and the binary reaches it over the loopback host, so it
    // has to stay alive until the pull has ended.
    wrtest::LoopbackHttpServer server(&ConfigSheet);
    fs::create_directories(folder / "Resources/Table");
    const LoadedRun pull = RunAndList(WR_GAME_BINARY, "",
                                      "tables pull --service " + server.BaseUrl() + " --data '" +
                                          folder.Path().string() + "' --table config --retries 0");
    EXPECT_EQ(pull.run.status, 0) << pull.run.out.substr(0, 4000);
    EXPECT_NE(pull.run.out.find("1 of 1 tables saved"), std::string::npos)
        << pull.run.out.substr(0, 4000);
    EXPECT_EQ(wr::ScratchFolder::ReadFile(folder / "Resources/Table/0.csv"),
              "Key,Type,Value\nx\nfrom,string,sheet");
    EXPECT_TRUE(pull.libraries.count(NetworkModule::kFile));
    EXPECT_NE(AnyOf(pull.libraries, {"libcurl"}), "");
    EXPECT_EQ(AnyOf(pull.libraries, kWindowLibraries), "");
}

// A binary without its modules, or with a wrong file in a module's place, still runs what needs
// none; what needs one stops with a line naming the file and why, and an exit code, never a
// crash.
TEST(Modules, WithoutItsModulesTheBinaryExplainsAndStops) {
    wr::ScratchFolder folder;
    const std::string prefs = "--prefs '" + (folder / "p.txt").string() + "' ";
    // LinkBinary also creates the folder, so it must run before any file is written beside the
    // binary. The library folders searched next would lie under the scratch folder, where this
    // test puts nothing, so no module is found there either.
    const fs::path lone = LinkBinary(folder / "lone");
    const fs::path junk = LinkBinary(folder / "junk");
    wr::ScratchFolder::WriteFile(folder / "junk" / WindowModule::kFile, "not a shared object");
    wr::ScratchFolder::WriteFile(folder / "junk" / NetworkModule::kFile, "");
    // A real module in the other's place: it opens, but has not the entry asked for.
    const fs::path swapped = LinkBinary(folder / "swapped");
    fs::copy_file(kBuild / NetworkModule::kFile, folder / "swapped" / WindowModule::kFile);
    fs::copy_file(kBuild / WindowModule::kFile, folder / "swapped" / NetworkModule::kFile);

    struct Case {
        fs::path binary;
        const char* windowCause;
        const char* networkCause;
    };
    // The texts are fragments of the expected message. For the junk files the fragment ends at the
    // opening bracket, since the reason behind it is the loader's; for a swapped module it names
    // the entry that was looked up in vain.
    const std::vector<Case> cases = {
        {lone, "whisker-rain-sdl.so (no such file)", "whisker-rain-curl.so (no such file)"},
        {junk, "whisker-rain-sdl.so (", "whisker-rain-curl.so ("},
        {swapped, "(no wr_window_module in it)", "(no wr_network_module in it)"},
    };
    wrtest::LoopbackHttpServer server(&ConfigSheet);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binary.string());
        const std::string binary = c.binary.string();
        // The same broken folder must still play without a window, which shows that the modules
        // are not opened before they are needed.
        const wr::BinaryResult headless = wr::RunBinaryAt(binary, prefs + "--headless --frames 5");
        EXPECT_EQ(headless.status, 0) << headless.out;
        EXPECT_NE(headless.out.find("mode MENU"), std::string::npos) << headless.out;

        const wr::BinaryResult window = wr::RunBinaryAt(
            "/usr/bin/env", "SDL_VIDEODRIVER=offscreen '" + binary + "' " + prefs + "--frames 3");
        EXPECT_EQ(window.status, 1) << window.out;
        // Joining an empty name adds the closing slash, so .../lone becomes .../lone/. The text
        // then proves that the search began in the binary's own folder, not merely in one whose
        // name starts alike.
        EXPECT_NE(window.out.find("[error] the window module whisker-rain-sdl.so did not load: "
                                  "tried " +
                                  (c.binary.parent_path() / "").string()),
                  std::string::npos)
            << window.out;
        EXPECT_NE(window.out.find(c.windowCause), std::string::npos) << window.out;
        EXPECT_NE(window.out.find("the game cannot open a window without it"), std::string::npos)
            << window.out;

        // Writing the chart as a picture depends on the window module, although no window opens,
        // so the cause to expect is that of the window. A failed chart must leave no file behind.
        const fs::path png = folder / "chart.png";
        const wr::BinaryResult chart =
            wr::RunBinaryAt(binary, "balance --seeds 1 --frames 300 --out '" + png.string() + "'");
        EXPECT_EQ(chart.status, 1) << chart.out;
        EXPECT_NE(chart.out.find("balance: cannot write the picture"), std::string::npos)
            << chart.out;
        EXPECT_NE(chart.out.find(c.windowCause), std::string::npos) << chart.out;
        EXPECT_FALSE(fs::exists(png));

        // The folder is shared by all cases and may already exist, which is no error here. As no
        // case may save a table, the check for 0.csv at the end holds in each round without any
        // cleaning up.
        fs::create_directories(folder / "Resources/Table");
        const wr::BinaryResult pull =
            wr::RunBinaryAt(binary, "tables pull --service " + server.BaseUrl() + " --data '" +
                                        folder.Path().string() + "' --table config --retries 0");
        EXPECT_EQ(pull.status, 1) << pull.out;
        EXPECT_NE(pull.out.find("no web client: the network module whisker-rain-curl.so did not "
                                "load"),
                  std::string::npos)
            << pull.out;
        EXPECT_NE(pull.out.find(c.networkCause), std::string::npos) << pull.out;
        EXPECT_NE(pull.out.find("0 of 1 tables saved"), std::string::npos) << pull.out;
        EXPECT_FALSE(fs::exists(folder / "Resources/Table/0.csv"));
    }
}
