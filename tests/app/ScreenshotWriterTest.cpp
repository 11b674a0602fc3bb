#include "app/ScreenshotWriter.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace {

using Pixels = wr::SdlBackend::Pixels;

// Every pixel its own colour and alpha, so a swapped channel or a lost or shifted row shows.
Pixels Pattern(int width, int height) {
    Pixels p{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto a = static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF);
            const auto r = static_cast<std::uint32_t>((x * 13) & 0xFF);
            const auto g = static_cast<std::uint32_t>((y * 29) & 0xFF);
            const auto b = static_cast<std::uint32_t>((x ^ y) & 0xFF);
            p.argb.push_back((a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return p;
}

// A PNG's pixels as the backend gives them; none when it does not load.
Pixels Read(const std::filesystem::path& file) {
    Pixels pixels;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (raw == nullptr) {
        return pixels;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    pixels.width = argb->w;
    pixels.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        pixels.argb.insert(pixels.argb.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return pixels;
}

void ExpectSame(const Pixels& got, const Pixels& wanted) {
    EXPECT_EQ(got.width, wanted.width);
    EXPECT_EQ(got.height, wanted.height);
    EXPECT_EQ(got.argb, wanted.argb);
}

}  // namespace

TEST(ScreenshotWriter, WritesThePixelsAsTheyAre) {
    wr::ScratchFolder dir;
    const struct {
        int width;
        int height;
    } cases[] = {{1, 1}, {3, 2}, {17, 9}, {64, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Pixels picture = Pattern(c.width, c.height);
        const std::filesystem::path file = dir / "shot.png";
        std::string error;
        ASSERT_TRUE(ScreenshotWriter::WritePng(file, picture, error)) << error;
        ExpectSame(Read(file), picture);
    }
}

TEST(ScreenshotWriter, ReportsWhatCannotBeWrittenAndLeavesNoFile) {
    wr::ScratchFolder dir;
    std::string error;
    EXPECT_FALSE(ScreenshotWriter::WritePng(dir / "missing" / "shot.png", Pattern(8, 8), error));
    EXPECT_FALSE(error.empty());

    // A size its pixels do not fill would be read past their end.
    Pixels missingOne = Pattern(8, 8);
    missingOne.argb.pop_back();
    for (const Pixels& bad : {Pixels{}, Pixels{0, 4, {}}, missingOne}) {
        error.clear();
        EXPECT_FALSE(ScreenshotWriter::WritePng(dir / "bad.png", bad, error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
    }
}

// On its threads the writer keeps every picture and its result in the order given, holds the
// caller back when its queue is full, and reports a missing picture or a file that could not be
// made without losing the others.
TEST(ScreenshotWriter, WritesEveryPictureOnItsThreadsAndReportsEachInOrder) {
    wr::ScratchFolder dir;
    const struct {
        unsigned threads;
        std::size_t pending;
    } cases[] = {{1, 1}, {2, 4}, {4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.pending) +
                     " pending");
        ScreenshotWriter writer(c.threads, c.pending);
        std::vector<std::filesystem::path> files;
        for (int i = 0; i < 12; ++i) {
            files.push_back(dir / ("shot-" + std::to_string(i) + ".png"));
        }
        files[5] = dir / "missing" / "shot-5.png";
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Each picture a size of its own, so that a file with another's pixels shows.
            writer.Write(files[i], i == 8 ? Pixels{} : Pattern(4 + static_cast<int>(i), 3));
        }
        const std::vector<ScreenshotWriter::Result> results = writer.Finish();
        ASSERT_EQ(results.size(), files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].string());
            EXPECT_EQ(results[i].file, files[i]);
            const bool expected = i != 5 && i != 8;
            EXPECT_EQ(results[i].written, expected);
            EXPECT_EQ(results[i].error.empty(), expected);
            if (expected) {
                ExpectSame(Read(files[i]), Pattern(4 + static_cast<int>(i), 3));
                std::filesystem::remove(files[i]);
            }
        }
        EXPECT_TRUE(writer.Finish().empty()) << "a second finish reports the pictures again";
    }
}

TEST(ScreenshotWriter, WritesWhatItWasGivenBeforeItGoes) {
    wr::ScratchFolder dir;
    {
        ScreenshotWriter writer(1, 1);
        for (int i = 0; i < 4; ++i) {
            writer.Write(dir / ("shot-" + std::to_string(i) + ".png"), Pattern(32, 32));
        }
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectSame(Read(dir / ("shot-" + std::to_string(i) + ".png")), Pattern(32, 32));
    }
}
