#include <gtest/gtest.h>

#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

using wr::RunGameBinary;

TEST(Binary, VersionHelpAndBadUsage) {
    auto version = RunGameBinary("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("whisker-rain ", 0), 0u) << version.out;
    auto help = RunGameBinary("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--prefs FILE"), std::string::npos);
    EXPECT_EQ(RunGameBinary("--bogus").status, 2);
    EXPECT_EQ(RunGameBinary("frobnicate").status, 2);
    EXPECT_EQ(RunGameBinary("--prefs").status, 2);
}

TEST(Binary, PrefsCommandsWorkOnTheChosenFile) {
    wr::ScratchFolder dir;
    const std::string prefs = "--prefs '" + (dir.Path() / "p.txt").string() + "' ";
    EXPECT_EQ(RunGameBinary(prefs + "prefs set Jelly 42").status, 0);
    EXPECT_EQ(RunGameBinary(prefs + "prefs set-text Language 23").status, 0);
    EXPECT_EQ(RunGameBinary(prefs + "prefs set scoreString 500,7,300,2").status, 0);

    EXPECT_EQ(RunGameBinary(prefs + "prefs get Jelly").out, "42\n");
    EXPECT_EQ(RunGameBinary(prefs + "prefs get scoreString").out, "500,7,300,2\n");
    auto missing = RunGameBinary(prefs + "prefs get Nothing");
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.out, "");
    auto list = RunGameBinary(prefs + "prefs list");
    EXPECT_NE(list.out.find("Jelly\tint\t42"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Language\ttext\t23"), std::string::npos) << list.out;

    // Another file is another store.
    const std::string other = "--prefs '" + (dir.Path() / "other.txt").string() + "' ";
    EXPECT_EQ(RunGameBinary(other + "prefs get Jelly").out, "");
}

TEST(Binary, HeadlessRunStartsTheRealSceneWithThePreferenceFile) {
    wr::ScratchFolder dir;
    const std::string prefs = "--prefs '" + (dir.Path() / "p.txt").string() + "' ";
    EXPECT_EQ(RunGameBinary(prefs + "prefs set Jelly 12").status, 0);
    EXPECT_EQ(RunGameBinary(prefs + "prefs set-text scoreString 300,2,500,7").status, 0);
    auto run = RunGameBinary(prefs + "--headless --frames 5");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("mode MENU\nstage 1\nscore 0\njelly 12\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(RunGameBinary(prefs + "prefs get scoreString").out, "500,7,300,2\n")
        << "start-up writes the records back in order";

    EXPECT_EQ(RunGameBinary(prefs + "--headless --frames abc").status, 2);
    EXPECT_EQ(RunGameBinary(prefs + "--headless --frames -3").status, 2);
}
