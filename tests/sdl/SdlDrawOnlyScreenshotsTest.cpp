/*
 * Plays the same scripted input in two games, one drawing as usual and one drawing only requested
 * screenshots, and compares the two pictures pixel for pixel. The renderer's counters show which
 * frames were really drawn. The first game has ended before the second begins, and their only link
 * is the picture files in the scratch folder.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>

#include "platform/sdl/SdlRenderer.h"
#include "sdl/SdlGameFixture.h"
#include "support/ScratchFolder.h"

using wr::SdlGameFixture;

namespace {

// Owns its surface. SDL_FreeSurface accepts null, so a picture that failed to load can still be
// destroyed; a copy would free the surface twice.
struct Picture {
    SDL_Surface* argb = nullptr;
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() { SDL_FreeSurface(argb); }
};

// Fills a parameter because gtest's ASSERT macros need a function that returns void. Converting to
// one 32-bit format lets DifferentPixels compare a pixel as a single number.
void Load(const std::filesystem::path& file, Picture& picture) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    picture.argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(picture.argb, nullptr);
}

// Both pictures must be loaded and of equal size, since only the first one's width and height
// bound the loops.
int DifferentPixels(const Picture& a, const Picture& b) {
    int different = 0;
    for (int y = 0; y < a.argb->h; ++y) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast to pixels.
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.argb->pixels) +
                                                        y * a.argb->pitch);
        const auto* q = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.argb->pixels) +
                                                        y * b.argb->pitch);
        for (int x = 0; x < a.argb->w; ++x) {
            different += p[x] != q[x] ? 1 : 0;
        }
    }
    return different;
}

// Into stage play by the start button, then a run to the right, so that enemies, the cat's
// animation and the score are all on the picture.
void PlayToAPicture(SdlGameFixture& f, const std::filesystem::path& file) {
    ASSERT_TRUE(f.StartStage());
    SdlGameFixture::PushKey(SDLK_d, true);
    f.Step(90);
    SdlGameFixture::PushKey(SDLK_d, false);
    f.Step(20);
    // Counting from before the request shows that this one step wrote exactly one picture.
    const int before = f.backend().ScreenshotsWritten();
    f.backend().RequestScreenshot(file);
    f.Step();
    ASSERT_EQ(f.backend().ScreenshotsWritten(), before + 1);
}

}  // namespace

// A backend that draws only the frames it writes gives the same picture as one that drew every
// frame before it: nothing on screen depends on the frames that were skipped.
TEST(SdlDrawOnlyScreenshots, SkipsTheFramesBetweenPicturesAndTakesTheSamePicture) {
    wr::ScratchFolder dir;
    wr::MemoryPreferenceStore everyPrefs;
    everyPrefs.SetInt("IsTutoralClear", 1);
    {
        // The inner scope ends this game before the next is built, as the fixture reaches
        // GameManager and UIManager through single shared instances.
        SdlGameFixture every(SdlGameFixture::Offscreen(), &everyPrefs);
        ASSERT_TRUE(every.backend().Ok()) << every.backend().Error();
        ASSERT_TRUE(every.backend().DrawsRenderList());
        PlayToAPicture(every, dir / "every.png");
    }

    // A fresh store, so nothing the first game saved can change the second.
    wr::MemoryPreferenceStore onlyPrefs;
    onlyPrefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture only(SdlGameFixture::Offscreen(), &onlyPrefs);
    ASSERT_TRUE(only.backend().Ok()) << only.backend().Error();
    // Set before the first step, so that the counts below can still be zero on the menu.
    only.backend().DrawOnlyScreenshots(true);
    const wr::SdlRenderer& draw = *only.backend().Renderer();
    ASSERT_TRUE(only.StepUntil([&] { return only.Mode() == GameManager::InGameMode::MENU; }));
    only.Step(30);
    EXPECT_FALSE(only.backend().DrawsRenderList());
    EXPECT_EQ(draw.FramesDrawn(), 0u);
    EXPECT_EQ(draw.Textures().Rasterisations(), 0u) << "a frame without a picture drew its art";

    PlayToAPicture(only, dir / "only.png");
    EXPECT_EQ(draw.FramesDrawn(), 1u) << "only the picture's frame is drawn";
    only.Step(30);
    EXPECT_EQ(draw.FramesDrawn(), 1u);

    Picture every;
    Picture skipped;
    Load(dir / "every.png", every);
    Load(dir / "only.png", skipped);
    // DifferentPixels relies on these sizes being equal.
    ASSERT_EQ(every.argb->w, skipped.argb->w);
    ASSERT_EQ(every.argb->h, skipped.argb->h);
    EXPECT_EQ(DifferentPixels(every, skipped), 0);

    // Off again, every frame is drawn.
    only.backend().DrawOnlyScreenshots(false);
    EXPECT_TRUE(only.backend().DrawsRenderList());
    only.Step(5);
    // One picture frame from before and the five just stepped make 6.
    EXPECT_EQ(draw.FramesDrawn(), 6u);
}
