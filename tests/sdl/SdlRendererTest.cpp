#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "platform/core/CapturingLogSink.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/text/TextLabel.h"
#include "scene/SceneLayout.h"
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

// On a screen of another shape than 16:9 the sky and the ground fill the bands beside (or above
// and below) the camera's picture, while the rest of the world stays inside it: a marker where
// an enemy would wait outside the field is cut off in the band, and shows once it is inside.
TEST(SdlRenderer, TheSceneryFillsTheBandsAndTheRestOfTheWorldStaysInThePicture) {
    struct Case {
        int width;
        int height;
        bool sideBands;  // else above and below
    };
    const Case cases[] = {
        {1600, 720, true}, {1680, 720, true}, {1920, 1080, false}, {960, 720, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        wr::MemoryPreferenceStore prefs;
        prefs.SetInt("IsTutoralClear", 1);
        SdlGameFixture f(SdlGameFixture::Offscreen(), &prefs);
        ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
        SDL_SetWindowSize(f.backend().Window(), c.width, c.height);
        ASSERT_TRUE(f.StartStage());
        f.game().isGameOver = true;  // nothing ends the run while the screen is read
        // The interface reaches into the bands by design; off, so the pixels are the world's.
        wr::SceneObject* canvas = f.engine().GetScene().FindByName("UICanvas");
        ASSERT_NE(canvas, nullptr);
        canvas->SetActive(false);
        // Magenta markers: one in the band (or, 16:9, outside the screen), one in the picture.
        const float screenW = static_cast<float>(c.width);
        const float screenH = static_cast<float>(c.height);
        const float fieldW = std::min(screenW, screenH * 16.0f / 9.0f);
        const float fieldH = fieldW * 9.0f / 16.0f;
        const float unit = fieldH / (2.0f * SceneLayout::kCameraHalfHeight);
        const wr::Vec2 outside = c.sideBands
                                     ? wr::Vec2{SceneLayout::kHalfWidth + 0.6f, 0.0f}
                                     : wr::Vec2{0.0f, SceneLayout::kCameraHalfHeight + 0.6f};
        for (const wr::Vec2 at : {outside, wr::Vec2{0.0f, 0.0f}}) {
            auto& o = f.engine().GetScene().CreateObject("Marker");
            o.SetPosition(at);
            auto& sprite = o.AddComponent<wr::SpriteRenderer>();
            sprite.sprite = "no_such_art";
            sprite.size = {0.6f, 0.6f};
            sprite.sortingOrder = 50;
            sprite.color = {1.0f, 0.0f, 1.0f, 1.0f};
        }
        f.Step(5);
        ASSERT_EQ(f.engine().GetScreen().width, c.width);
        wr::ScratchFolder dir;
        f.backend().RequestScreenshot(dir / "shape.png");
        f.Step();
        ASSERT_EQ(f.backend().ScreenshotsWritten(), 1);
        SDL_Surface* shot = IMG_Load((dir / "shape.png").string().c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(shot);
        ASSERT_NE(argb, nullptr);
        // World to screen pixels, y down.
        const auto pixel = [&](wr::Vec2 world) {
            const int x = static_cast<int>(screenW * 0.5f + world.x * unit);
            const int y = static_cast<int>(screenH * 0.5f - world.y * unit);
            const auto* row = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
            return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFFu;
        };
        const auto blue = [](Uint32 p) { return (p & 0xFFu) > ((p >> 16) & 0xFFu) + 40u; };
        const auto brown = [](Uint32 p) { return ((p >> 16) & 0xFFu) > (p & 0xFFu) + 40u; };
        constexpr Uint32 kMagenta = 0xFF00FFu;
        EXPECT_EQ(pixel({0.0f, 0.0f}), kMagenta) << "the marker inside the picture";
        if (c.width * 9 != c.height * 16) {
            EXPECT_NE(pixel(outside), kMagenta) << "the marker in the band is cut off";
        }
        // The corners of the screen: sky at the top, the ground's earth at the bottom.
        const float halfW = screenW * 0.5f / unit - 0.05f;
        const float halfH = screenH * 0.5f / unit - 0.05f;
        for (const float x : {-halfW, halfW}) {
            const Uint32 top = pixel({x, halfH});
            const Uint32 bottom = pixel({x, -halfH});
            EXPECT_TRUE(blue(top)) << "sky at the top corner, x " << x << ": " << std::hex << top;
            EXPECT_TRUE(brown(bottom)) << "earth at the bottom corner: " << std::hex << bottom;
        }
        SDL_FreeSurface(argb);
    }
}
