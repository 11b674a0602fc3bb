#include "app/ScreenshotWriter.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace {

// Every pixel its own colour and alpha, so a swapped channel, a lost row or a pitch read
// wrongly shows.
SDL_Surface* Pattern(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) {
            const auto a = static_cast<Uint32>((x * 7 + y * 3) & 0xFF);
            const auto r = static_cast<Uint32>((x * 13) & 0xFF);
            const auto g = static_cast<Uint32>((y * 29) & 0xFF);
            const auto b = static_cast<Uint32>((x ^ y) & 0xFF);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return s;
}

// The pixels of a PNG as ARGB words, row after row; empty when it does not load.
std::vector<Uint32> Read(const std::filesystem::path& file, int& width, int& height) {
    std::vector<Uint32> pixels;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (raw == nullptr) {
        return pixels;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    width = argb->w;
    height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        pixels.insert(pixels.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return pixels;
}

std::vector<Uint32> Pixels(const SDL_Surface& s) {
    std::vector<Uint32> pixels;
    for (int y = 0; y < s.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        pixels.insert(pixels.end(), row, row + s.w);
    }
    return pixels;
}

}  // namespace

TEST(ScreenshotWriter, WritesThePixelsAsTheyAre) {
    wr::ScratchFolder dir;
    const struct {
        int width;
        int height;
        int padding;  // bytes after each row, as a surface over a larger buffer has
    } cases[] = {{1, 1, 0}, {3, 2, 4}, {17, 9, 0}, {64, 33, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " padding " +
                     std::to_string(c.padding));
        SDL_Surface* tight = Pattern(c.width, c.height);
        const int pitch = c.width * 4 + c.padding;
        std::vector<Uint8> buffer(static_cast<std::size_t>(pitch * c.height), 0xEE);
        for (int y = 0; y < c.height; ++y) {
            SDL_memcpy(buffer.data() + y * pitch,
                       static_cast<Uint8*>(tight->pixels) + y * tight->pitch,
                       static_cast<std::size_t>(c.width) * 4);
        }
        SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormatFrom(
            buffer.data(), c.width, c.height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        const std::filesystem::path file = dir / "shot.png";
        std::string error;
        ASSERT_TRUE(ScreenshotWriter::WritePng(file, *padded, error)) << error;
        int width = 0;
        int height = 0;
        const std::vector<Uint32> back = Read(file, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(back, Pixels(*tight));
        SDL_FreeSurface(padded);
        SDL_FreeSurface(tight);
    }
}

TEST(ScreenshotWriter, ReportsWhatCannotBeWrittenAndLeavesNoFile) {
    wr::ScratchFolder dir;
    SDL_Surface* picture = Pattern(8, 8);
    std::string error;
    EXPECT_FALSE(ScreenshotWriter::WritePng(dir / "missing" / "shot.png", *picture, error));
    EXPECT_FALSE(error.empty());

    // A picture of another layout would come out with its channels mixed up.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    error.clear();
    EXPECT_FALSE(ScreenshotWriter::WritePng(dir / "rgb.png", *rgb, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "rgb.png"));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(picture);
}

// On its threads the writer keeps every picture and its result in the order given, holds the
// caller back when its queue is full, and reports a picture that never came or a file that
// could not be made without losing the others.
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
            writer.Write(files[i], i == 8 ? nullptr : Pattern(4 + static_cast<int>(i), 3));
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
                int width = 0;
                int height = 0;
                SDL_Surface* picture = Pattern(4 + static_cast<int>(i), 3);
                EXPECT_EQ(Read(files[i], width, height), Pixels(*picture));
                SDL_FreeSurface(picture);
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
        int width = 0;
        int height = 0;
        EXPECT_EQ(Read(dir / ("shot-" + std::to_string(i) + ".png"), width, height).size(),
                  32u * 32u)
            << i;
    }
}
