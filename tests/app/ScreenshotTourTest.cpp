#include "app/ScreenshotTour.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

// The whole tour as the binary runs it: every screen reached in both languages and written
// as a picture of the screen's size.
TEST(ScreenshotTour, ReachesAndWritesEveryScreenInBothLanguages) {
    wr::ScratchFolder dir;
    const fs::path shots = dir / "shots";
    const wr::BinaryResult run =
        wr::RunGameBinary("--screenshot '" + shots.string() + "' --screen 640x360");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("did not reach"), std::string::npos) << run.out;
    for (const char* language : {"en", "ko"}) {
        for (const std::string& screen : ScreenshotTour::ScreenNames()) {
            const fs::path file = shots / (screen + "-" + language + ".png");
            SCOPED_TRACE(file.string());
            EXPECT_NE(run.out.find("wrote " + file.string()), std::string::npos);
            SDL_Surface* picture = IMG_Load(file.string().c_str());
            ASSERT_NE(picture, nullptr) << IMG_GetError();
            EXPECT_EQ(picture->w, 640);
            EXPECT_EQ(picture->h, 360);
            SDL_FreeSurface(picture);
        }
    }
}

// A picture that cannot be written fails the run and is named, and the others are still
// written: the files go out on the writer's threads, after their frames.
TEST(ScreenshotTour, NamesAPictureThatCouldNotBeWrittenAndWritesTheRest) {
    wr::ScratchFolder dir;
    const fs::path shots = dir / "shots";
    fs::create_directories(shots / "menu-en.png");  // a folder where the file would go
    const wr::BinaryResult run =
        wr::RunGameBinary("--screenshot '" + shots.string() + "' --screen 320x180");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("FAILED " + (shots / "menu-en.png").string()), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("could not be written"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_regular_file(shots / "menu-ko.png"));
    EXPECT_TRUE(fs::is_regular_file(shots / "note-touch-ko.png"));
    EXPECT_NE(run.out.find("wrote " + (shots / "menu-keys-en.png").string()), std::string::npos);
}
