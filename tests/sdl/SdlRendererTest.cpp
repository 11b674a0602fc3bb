#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/core/CapturingLogSink.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/text/TextLabel.h"
#include "sdl/SdlGameFixture.h"
#include "support/ScratchFolder.h"

using wr::SdlGameFixture;

// Glyphs are rendered once per label text and art once per drawn size: a screen that stands
// still costs no rendering of either, a changed label costs one, a resize draws the art at the
// new size, and a window resized back and forth rasterises no size twice.
TEST(SdlRenderer, ASteadyScreenRendersNoTextAndAResizeRasterisesEachSizeOnce) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    prefs.SetInt("Language", 23);  // Korean: Hangul through the same font
    SdlGameFixture f(SdlGameFixture::Offscreen(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    const wr::SdlRenderer& draw = *f.backend().Renderer();
    ASSERT_TRUE(draw.Texts().HasFont());
    ASSERT_TRUE(f.StartStage());
    // Ten seconds: enemies have fallen and landed, so every animation frame on screen has been
    // drawn once.
    f.Step(600);
    const auto texts = draw.Texts().Renders();
    const auto art = draw.Textures().Rasterisations();
    EXPECT_GT(texts, 0u) << "the HUD's labels";
    EXPECT_GE(art, 4u) << "sky, ground, the cat, the HUD's art";

    f.game().isGameOver = true;  // no enemy ends the run while the screen is watched
    f.Step(120);
    EXPECT_EQ(draw.Texts().Renders(), texts) << "a steady screen renders no glyphs";

    f.ui().SetScore(12345);
    f.Step(2);
    EXPECT_EQ(draw.Texts().Renders(), texts + 2)
        << "only the changed label and the gain that pops under it";

    const auto before = draw.Textures().Rasterisations();
    SDL_SetWindowSize(f.backend().Window(), 960, 540);
    f.Step(2);
    EXPECT_EQ(f.engine().GetScreen().width, 960);
    EXPECT_GT(draw.Textures().Rasterisations(), before) << "art drawn again at the new size";

    f.Step(120);  // every animation frame at this size
    SDL_SetWindowSize(f.backend().Window(), 1280, 720);
    f.Step(120);
    const auto bothSizes = draw.Textures().Rasterisations();
    for (int i = 0; i < 5; ++i) {
        SDL_SetWindowSize(f.backend().Window(), i % 2 == 0 ? 960 : 1280, i % 2 == 0 ? 540 : 720);
        f.Step(60);
    }
    EXPECT_EQ(draw.Textures().Rasterisations(), bothSizes) << "both sizes were drawn already";
}

// A sprite without art still shows where it is, as a box in its colour, and is reported once.
TEST(SdlRenderer, ASpriteWithoutArtIsLoggedOnceAndDrawnAsItsBox) {
    wr::CapturingLogSink log;
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(SdlGameFixture::Offscreen(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StartStage()) << "the play field, not the menu over it";
    auto& o = f.engine().GetScene().CreateObject("Lost");
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    sprite.sprite = "no_such_art";
    sprite.size = {2.0f, 2.0f};
    sprite.sortingOrder = 50;
    sprite.color = {1.0f, 0.0f, 1.0f, 1.0f};
    f.Step(5);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "no_such_art"), 1);
    // The screenshot of the next frame shows the box's magenta at the world's origin, the
    // middle of the screen.
    wr::ScratchFolder dir;
    f.backend().RequestScreenshot(dir / "lost.png");
    f.Step();
    ASSERT_EQ(f.backend().ScreenshotsWritten(), 1);
    SDL_Surface* shot = IMG_Load((dir / "lost.png").string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, 1280);
    EXPECT_EQ(argb->h, 720);
    const auto* row = static_cast<const Uint8*>(argb->pixels) + 360 * argb->pitch;
    const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[640];
    SDL_FreeSurface(argb);
    EXPECT_EQ(pixel & 0xFFFFFFu, 0xFF00FFu);
}

// A window wider than 16:9 letterboxes the world: the ground, which is wider than the camera's
// view, stops at the picture's edge and the bands beside it stay black; the HUD still reaches
// into them.
TEST(SdlRenderer, TheWorldStaysInsideTheLetterboxedPicture) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(SdlGameFixture::Offscreen(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    SDL_SetWindowSize(f.backend().Window(), 1600, 720);
    ASSERT_TRUE(f.StartStage());
    f.game().isGameOver = true;  // nothing ends the run while the screen is read
    f.Step(5);
    ASSERT_EQ(f.engine().GetScreen().width, 1600);
    wr::ScratchFolder dir;
    f.backend().RequestScreenshot(dir / "wide.png");
    f.Step();
    ASSERT_EQ(f.backend().ScreenshotsWritten(), 1);
    SDL_Surface* shot = IMG_Load((dir / "wide.png").string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(argb, nullptr);
    const auto pixel = [&](int x, int y) {
        const auto* row = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
        return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFFu;
    };
    // The picture is 1280 wide in the middle: bands of 160 pixels on each side.
    EXPECT_EQ(pixel(40, 700), 0u) << "no ground in the left band";
    EXPECT_EQ(pixel(1560, 700), 0u) << "no ground in the right band";
    EXPECT_EQ(pixel(40, 360), 0u) << "no sky in the band";
    EXPECT_NE(pixel(800, 700), 0u) << "the ground inside the picture";
    SDL_FreeSurface(argb);
}
