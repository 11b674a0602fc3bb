#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/AssetsFolder.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

TEST(AssetsFolder, AGivenFolderIsTheOnlyChoiceElseBesideTheBinaryThenTheSourceTree) {
    wr::ScratchFolder dir;
    const fs::path bin = dir / "bin";
    const fs::path source = dir / "source";
    fs::create_directories(source / "Resources");
    fs::create_directories(bin);

    EXPECT_EQ(AssetsFolder::Candidates("", bin, source),
              (std::vector<fs::path>{bin / "assets", source}));
    EXPECT_EQ(AssetsFolder::Candidates(dir / "mine", bin, source),
              (std::vector<fs::path>{dir / "mine"}));

    const auto candidates = AssetsFolder::Candidates("", bin, source);
    EXPECT_EQ(AssetsFolder::Find(candidates), source) << "nothing beside the binary yet";
    fs::create_directories(bin / "assets");
    EXPECT_EQ(AssetsFolder::Find(candidates), source) << "a folder without Resources/ is not one";
    fs::create_directories(bin / "assets" / "Resources");
    EXPECT_EQ(AssetsFolder::Find(candidates), bin / "assets");

    // A given folder that is not one is an error, not a reason to look elsewhere.
    EXPECT_EQ(AssetsFolder::Find(AssetsFolder::Candidates(dir / "mine", bin, source)), fs::path());
    wr::ScratchFolder::WriteFile(dir / "file", "x");
    EXPECT_FALSE(AssetsFolder::Usable(dir / "file"));
}

TEST(AssetsFolder, TheBinaryLogsItsChoiceAndStopsWithoutOne) {
    wr::ScratchFolder dir;
    const std::string prefs = "--prefs '" + (dir / "p.txt").string() + "' ";

    auto chosen = wr::RunGameBinary(prefs + "--headless --frames 1");
    EXPECT_EQ(chosen.status, 0) << chosen.out;
    EXPECT_NE(chosen.out.find("assets folder: " WR_ASSETS_DIR "\n"), std::string::npos)
        << "a build's binary falls back to the source tree\n"
        << chosen.out;

    auto missing =
        wr::RunGameBinary(prefs + "--headless --assets '" + (dir / "none").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("no assets folder found"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find((dir / "none").string()), std::string::npos) << missing.out;
    EXPECT_EQ(missing.out.find("mode "), std::string::npos) << "no run without assets";

    // A copy of the game with its own assets beside it uses those.
    fs::create_directories(dir / "game");
    std::error_code error;
    fs::create_hard_link(WR_GAME_BINARY, dir / "game" / "whisker-rain", error);
    if (error) {
        fs::copy_file(WR_GAME_BINARY, dir / "game" / "whisker-rain");
    }
    fs::create_directory_symlink(WR_ASSETS_DIR, dir / "game" / "assets");
    auto beside =
        wr::RunBinaryAt((dir / "game" / "whisker-rain").string(), prefs + "--headless --frames 1");
    EXPECT_EQ(beside.status, 0) << beside.out;
    EXPECT_NE(beside.out.find("assets folder: " + (dir / "game" / "assets").string() + "\n"),
              std::string::npos)
        << beside.out;
}
