/*
 * Checks how the game picks its assets folder, first through the functions that list and test the
 * candidates, then by running the real binary from different places. Listing and choosing are
 * separate steps: the list depends on the paths alone, and the search takes the first entry that
 * holds a Resources folder. The second test reads the choice from the binary's log line, using
 * links to the build's binary and assets to imitate an unpacked and an installed game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/AssetsFolder.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

TEST(AssetsFolder, AGivenFolderIsTheOnlyChoiceElseBesideTheBinaryThenInstalledThenTheSource) {
    wr::ScratchFolder dir;
    const fs::path bin = dir / "prefix" / "bin";
    // Beside bin under the same prefix, as the installed place is worked out from the binary's
    // folder and not from a fixed root.
    const fs::path installed = dir / "prefix" / "share" / "whisker-rain";
    const fs::path source = dir / "source";
    fs::create_directories(source / "Resources");
    fs::create_directories(bin);

    // Neither of the first two folders exists yet; they are listed all the same, because only Find
    // looks at the disk.
    EXPECT_EQ(AssetsFolder::Candidates("", bin, source),
              (std::vector<fs::path>{bin / "assets", installed, source}));
    EXPECT_EQ(AssetsFolder::Candidates(dir / "mine", bin, source),
              (std::vector<fs::path>{dir / "mine"}));
    EXPECT_EQ(AssetsFolder::Candidates("", "", source), (std::vector<fs::path>{source}))
        << "no binary folder, no places relative to it";

    // One list serves all the checks below. Folders are created from the least to the most
    // preferred, so each new usable one has to take over from the last.
    const auto candidates = AssetsFolder::Candidates("", bin, source);
    EXPECT_EQ(AssetsFolder::Find(candidates), source) << "nothing installed yet";
    fs::create_directories(installed);
    EXPECT_EQ(AssetsFolder::Find(candidates), source) << "a folder without Resources/ is not one";
    fs::create_directories(installed / "Resources");
    EXPECT_EQ(AssetsFolder::Find(candidates), installed) << "an installed game before the source";
    fs::create_directories(bin / "assets" / "Resources");
    EXPECT_EQ(AssetsFolder::Find(candidates), bin / "assets") << "an unpacked copy before both";

    // A given folder that is not one is an error, not a reason to look elsewhere.
    EXPECT_EQ(AssetsFolder::Find(AssetsFolder::Candidates(dir / "mine", bin, source)), fs::path());
    wr::ScratchFolder::WriteFile(dir / "file", "x");
    // A path that exists but is a plain file is refused as well.
    EXPECT_FALSE(AssetsFolder::Usable(dir / "file"));
}

TEST(AssetsFolder, TheBinaryLogsItsChoiceAndStopsWithoutOne) {
    wr::ScratchFolder dir;
    // Quoted for the shell in case the path has spaces, and ended with a space so that commands
    // can be appended.
    const std::string prefs = "--prefs '" + (dir / "p.txt").string() + "' ";

    auto chosen = wr::RunGameBinary(prefs + "--headless --frames 1");
    EXPECT_EQ(chosen.status, 0) << chosen.out;
    EXPECT_NE(chosen.out.find("assets folder: " WR_ASSETS_DIR "\n"), std::string::npos)
        << "a build's binary falls back to the source tree\n"
        << chosen.out;

    auto missing =
        wr::RunGameBinary(prefs + "--headless --assets '" + (dir / "none").string() + "'");
    // Status 1 marks a failed start, and the output names the rejected folder so that the user can
    // see what was tried.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("no assets folder found"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find((dir / "none").string()), std::string::npos) << missing.out;
    EXPECT_EQ(missing.out.find("mode "), std::string::npos) << "no run without assets";

    // A copy of the game with its own assets beside it uses those.
    fs::create_directories(dir / "game");
    std::error_code error;
    // A hard link gives the binary a real path in the scratch folder without copying it. The copy
    // is for when linking fails, as it does across file systems.
    fs::create_hard_link(WR_GAME_BINARY, dir / "game" / "whisker-rain", error);
    if (error) {
        fs::copy_file(WR_GAME_BINARY, dir / "game" / "whisker-rain");
    }
    fs::create_directory_symlink(WR_ASSETS_DIR, dir / "game" / "assets");
    auto beside =
        wr::RunBinaryAt((dir / "game" / "whisker-rain").string(), prefs + "--headless --frames 1");
    EXPECT_EQ(beside.status, 0) << beside.out;
    // The log shows the path as it was found beside the binary, not the target of the symbolic
    // link.
    EXPECT_NE(beside.out.find("assets folder: " + (dir / "game" / "assets").string() + "\n"),
              std::string::npos)
        << beside.out;

    // An installed game (any prefix) finds its share folder from where the binary is.
    const fs::path prefix = dir / "home" / ".local";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share");
    // A successful call clears the error code, so a failure of the earlier link cannot trigger the
    // copy here.
    fs::create_hard_link(WR_GAME_BINARY, prefix / "bin" / "whisker-rain", error);
    if (error) {
        fs::copy_file(WR_GAME_BINARY, prefix / "bin" / "whisker-rain");
    }
    fs::create_directory_symlink(WR_ASSETS_DIR, prefix / "share" / "whisker-rain");
    auto installed = wr::RunBinaryAt((prefix / "bin" / "whisker-rain").string(),
                                     prefs + "--headless --frames 1");
    EXPECT_EQ(installed.status, 0) << installed.out;
    EXPECT_NE(
        installed.out.find("assets folder: " + (prefix / "share" / "whisker-rain").string() + "\n"),
        std::string::npos)
        << installed.out;
    // The same installed binary, whose share folder is usable, is pointed at the other game's
    // assets, so only the option can explain the result.
    auto overridden = wr::RunBinaryAt(
        (prefix / "bin" / "whisker-rain").string(),
        prefs + "--headless --frames 1 --assets '" + (dir / "game" / "assets").string() + "'");
    EXPECT_NE(overridden.out.find("assets folder: " + (dir / "game" / "assets").string() + "\n"),
              std::string::npos)
        << "--assets wins over the installed folder\n"
        << overridden.out;
}
