#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/CapturingLogSink.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextureCache.h"
#include "support/ScratchFolder.h"

// The text and art caches on a software renderer: no window, no display.
namespace {

const char* kFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

class SoftwareRenderer {
public:
    SoftwareRenderer() {
        TTF_Init();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~SoftwareRenderer() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        TTF_Quit();
    }
    SDL_Renderer* Get() const { return renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

int Width(TTF_Font* font, const std::string& text) {
    int width = 0;
    TTF_SizeUTF8(font, text.c_str(), &width, nullptr);
    return width;
}

std::vector<std::string> Lines(const wr::SdlTextCache& cache, const std::string& text) {
    std::vector<std::string> lines;
    for (const auto& line : cache.LastLines()) {
        lines.push_back(text.substr(line.begin, line.end - line.begin));
    }
    return lines;
}

}  // namespace

// A window resized through many sizes used to open one more handle of the font file per pixel
// size and never close it; once the process ran out, a failed size stayed blank for good.
TEST(SdlTextCache, OneFontHandleForEverySizeAndAFailedOpenIsTriedAgain) {
    SoftwareRenderer renderer;
    ASSERT_NE(renderer.Get(), nullptr) << SDL_GetError();
    {
        wr::SdlTextCache cache(renderer.Get(), kFont);
        ASSERT_TRUE(cache.HasFont());
        const int before = OpenDescriptors();
        for (int pixels = 8; pixels < 108; ++pixels) {
            EXPECT_NE(cache.Get(1, "SCORE 120", pixels, 0, 0).texture, nullptr) << pixels;
        }
        EXPECT_LE(OpenDescriptors() - before, 1);
    }

    wr::ScratchFolder folder;
    const auto font = folder / "font.ttf";
    wr::ScratchFolder::WriteFile(font, "not a font");
    wr::CapturingLogSink log;
    wr::SdlTextCache cache(renderer.Get(), font);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(cache.Get(1, "Start", 30, 0, 0).texture, nullptr);
    }
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "could not be opened"), 1);
    EXPECT_EQ(cache.FontOpens(), 1u) << "not opened again on every frame";

    std::filesystem::copy_file(kFont, font, std::filesystem::copy_options::overwrite_existing);
    const wr::SdlTextCache::Entry* entry = nullptr;
    for (int i = 0; i < wr::SdlTextCache::kRetryRequests && entry == nullptr; ++i) {
        const auto& got = cache.Get(1, "Start", 30, 0, 0);
        entry = got.texture != nullptr ? &got : nullptr;
    }
    ASSERT_NE(entry, nullptr) << "the font is tried again";
    EXPECT_GT(entry->width, 0);
    EXPECT_EQ(cache.FontOpens(), 2u);
    EXPECT_EQ(log.Count(wr::LogLevel::Info, "is open again"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 1);
}

// Words go on a line while they fit, a line break starts a line, a word wider than a line is
// broken where it fills one, and a text longer than the cap is drawn cut, logged once.
TEST(SdlTextCache, WrapsWordByWordBreaksLongWordsAndCutsHugeTexts) {
    SoftwareRenderer renderer;
    ASSERT_NE(renderer.Get(), nullptr) << SDL_GetError();
    TTF_Font* font = TTF_OpenFont(kFont, 20);
    ASSERT_NE(font, nullptr);
    wr::CapturingLogSink log;
    wr::SdlTextCache cache(renderer.Get(), kFont);

    const std::string words = "aa bb cc\n\naa bb";
    const int wrap = Width(font, "aa bb");
    const auto& entry = cache.Get(1, words, 20, wrap, TTF_WRAPPED_ALIGN_CENTER);
    ASSERT_NE(entry.texture, nullptr);
    EXPECT_EQ(Lines(cache, words), (std::vector<std::string>{"aa bb", "cc", "", "aa bb"}));
    EXPECT_LE(entry.width, wrap);
    EXPECT_EQ(entry.height, 4 * TTF_FontLineSkip(font));
    const std::string hangul = "한글 한글 한글";
    ASSERT_NE(cache.Get(4, hangul, 20, Width(font, "한글 한글"), 0).texture, nullptr);
    EXPECT_EQ(Lines(cache, hangul), (std::vector<std::string>{"한글 한글", "한글"}));

    const std::string word(300, 'x');
    const int narrow = Width(font, "xxxxxxxxxx");
    ASSERT_NE(cache.Get(2, word, 20, narrow, TTF_WRAPPED_ALIGN_LEFT).texture, nullptr);
    const auto broken = Lines(cache, word);
    EXPECT_GE(broken.size(), 30u);
    std::string joined;
    for (const std::string& line : broken) {
        EXPECT_LE(Width(font, line), narrow) << line;
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    EXPECT_EQ(joined, word);

    std::string huge;
    while (huge.size() < 1024 * 1024) {
        huge += "rain 비 ";
    }
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NE(cache.Get(3, huge, 20, 400, TTF_WRAPPED_ALIGN_LEFT).texture, nullptr);
    }
    EXPECT_EQ(cache.Renders(), 4u) << "the cut text is kept like any other";
    ASSERT_FALSE(cache.LastLines().empty());
    EXPECT_LE(cache.LastLines().back().end, wr::SdlTextCache::kMaxTextBytes);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "bytes is drawn cut to 4096"), 1);
    TTF_CloseFont(font);
}

// An SVG over the cap is never rasterised (a 4.5 MB one took most of a minute), and the kept
// sizes are bounded, the least recently drawn going first.
TEST(SdlTextureCache, AnSvgOverTheCapIsDrawnAsItsBoxAndKeptSizesAreBounded) {
    SoftwareRenderer renderer;
    ASSERT_NE(renderer.Get(), nullptr) << SDL_GetError();
    wr::ScratchFolder folder;
    const std::string shape =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
        "<rect width=\"10\" height=\"10\" fill=\"#f80\"/>";
    wr::ScratchFolder::WriteFile(folder / "small.svg", shape + "</svg>");
    wr::ScratchFolder::WriteFile(
        folder / "huge.svg",
        shape + "<!--" + std::string(wr::SdlTextureCache::kMaxSvgBytes, '-') + "--></svg>");
    wr::CapturingLogSink log;
    wr::SdlTextureCache cache(renderer.Get(), folder.Path());

    EXPECT_EQ(cache.Get("huge", 10, 10), nullptr);
    EXPECT_EQ(cache.Get("huge", 10, 10), nullptr);
    EXPECT_EQ(cache.Rasterisations(), 0u);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "huge.svg has"), 1);

    const int sizes = static_cast<int>(wr::SdlTextureCache::kMaxTextures) + 50;
    for (int size = 1; size <= sizes; ++size) {
        ASSERT_NE(cache.Get("small", size, size), nullptr) << size;
        ASSERT_NE(cache.Get("small", 1, 1), nullptr) << "kept in use throughout";
    }
    EXPECT_EQ(cache.Size(), wr::SdlTextureCache::kMaxTextures);
    const auto made = cache.Rasterisations();
    EXPECT_EQ(made, static_cast<std::uint64_t>(sizes));
    cache.Get("small", 1, 1);
    cache.Get("small", sizes, sizes);
    EXPECT_EQ(cache.Rasterisations(), made) << "the sizes in use stayed";
    cache.Get("small", 2, 2);
    EXPECT_EQ(cache.Rasterisations(), made + 1) << "the oldest size went";
}

// Art's solid rows are those in which no texel lets the beneath show: a shape that leaves the
// edges of its rows open, a fill a shade short of full, a column a filter smears and a
// see-through bitmap pixel all leave their rows out, and the longest run of the rest is kept.
TEST(SdlTextureCache, ArtsSolidRowsAreTheLongestRunWithEveryTexelOpaque) {
    SoftwareRenderer renderer;
    ASSERT_NE(renderer.Get(), nullptr) << SDL_GetError();
    wr::ScratchFolder folder;
    const auto svg = [&](const std::string& name, const std::string& body) {
        wr::ScratchFolder::WriteFile(
            folder / (name + ".svg"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">" + body + "</svg>");
    };
    svg("solid", "<rect width=\"10\" height=\"10\" fill=\"#248\"/>");
    svg("round", "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#248\"/>");
    svg("faint", "<rect width=\"10\" height=\"10\" fill=\"#248\" fill-opacity=\"0.99\"/>");
    svg("inset", "<rect x=\"0.5\" width=\"9.5\" height=\"10\" fill=\"#248\"/>");
    // Grass over earth: a see-through top, then solid to the bottom.
    svg("ground",
        "<rect y=\"2.5\" width=\"10\" height=\"7.5\" fill=\"#248\"/>"
        "<circle cx=\"5\" cy=\"1.25\" r=\"1.25\" fill=\"#8a4\"/>");
    // Two solid bands, the lower one longer, with a faint row between.
    svg("bands",
        "<rect width=\"10\" height=\"2.5\" fill=\"#248\"/>"
        "<rect y=\"2.5\" width=\"10\" height=\"1.25\" fill=\"#248\" fill-opacity=\"0.5\"/>"
        "<rect y=\"3.75\" width=\"10\" height=\"6.25\" fill=\"#248\"/>");
    const auto png = [&](const std::string& name, Uint32 format, Uint32 corner) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, format);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 255));
        const SDL_Rect one{0, 0, 1, 1};
        SDL_FillRect(s, &one, corner);
        ASSERT_EQ(IMG_SavePNG(s, (folder / (name + ".png")).string().c_str()), 0);
        SDL_FreeSurface(s);
    };
    png("bitmap_solid", SDL_PIXELFORMAT_ARGB8888, 0xFF102030u);
    png("bitmap_corner", SDL_PIXELFORMAT_ARGB8888, 0x00102030u);
    png("bitmap_rgb", SDL_PIXELFORMAT_RGB888, 0x00102030u);
    wr::SdlTextureCache cache(renderer.Get(), folder.Path());
    struct Case {
        const char* sprite;
        int size;
        int top, bottom;
    } const cases[] = {
        {"solid", 16, 0, 16},    {"solid", 7, 0, 7},        {"round", 16, 0, 0},
        {"faint", 16, 0, 0},     {"inset", 16, 0, 0},       {"ground", 16, 4, 16},
        {"bands", 16, 6, 16},    {"bitmap_solid", 8, 0, 8}, {"bitmap_corner", 8, 1, 8},
        {"bitmap_rgb", 8, 0, 8},
    };
    for (int pass = 0; pass < 2; ++pass) {  // rasterised, then kept
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.sprite) + " at " + std::to_string(c.size) +
                         (pass == 0 ? ", new" : ", kept"));
            wr::SdlTextureCache::Solid solid{-1, -1};
            ASSERT_NE(cache.Get(c.sprite, c.size, c.size, &solid), nullptr);
            const int length = std::max(0, solid.bottom - solid.top);
            EXPECT_EQ(length, c.bottom - c.top) << "rows " << solid.top << " to " << solid.bottom;
            if (c.bottom > c.top) {
                EXPECT_EQ(solid.top, c.top);
                EXPECT_EQ(solid.bottom, c.bottom);
            }
        }
    }
    wr::SdlTextureCache::Solid solid{0, 5};
    EXPECT_EQ(cache.Get("no_such_art", 8, 8, &solid), nullptr);
    EXPECT_EQ(solid.bottom - solid.top, 0);
}
