#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/LocalizationDataManager.h"
#include "platform/render/RenderList.h"
#include "platform/sdl/SdlRenderer.h"
#include "sdl/SdlGameFixture.h"
#include "sdl/XWindowTest.h"
#include "support/ScratchFolder.h"

using wr::SdlGameFixture;

namespace {

// The frame's pixels, read back from the renderer.
struct Shot {
    SDL_Surface* argb = nullptr;
    ~Shot() { SDL_FreeSurface(argb); }
    Uint32 At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
        return reinterpret_cast<const Uint32*>(row)[x];
    }
};

void Take(SdlGameFixture& f, const wr::ScratchFolder& dir, const std::string& name, Shot& shot) {
    f.backend().RequestScreenshot(dir / name);
    f.Step();
    SDL_Surface* raw = IMG_Load((dir / name).string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    shot.argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(shot.argb, nullptr);
}

// The largest difference of one colour channel between the two pictures, and how many pixels
// differ by more than `tolerance`.
struct Difference {
    int largest = 0;
    int pixels = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Difference Compare(const Shot& a, const Shot& b, int tolerance) {
    Difference d;
    for (int y = 0; y < a.argb->h; ++y) {
        for (int x = 0; x < a.argb->w; ++x) {
            const Uint32 p = a.At(x, y);
            const Uint32 q = b.At(x, y);
            int worst = 0;
            for (const int shift : {0, 8, 16}) {
                worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xFFu) -
                                                 static_cast<int>((q >> shift) & 0xFFu)));
            }
            d.largest = std::max(d.largest, worst);
            if (worst > tolerance) {
                ++d.pixels;
                d.left = std::min(d.left, x);
                d.top = std::min(d.top, y);
                d.right = std::max(d.right, x);
                d.bottom = std::max(d.bottom, y);
            }
        }
    }
    return d;
}

// A real X window on SDL's default renderer (GL, which blends premultiplied colour), or on its
// software renderer, which has only the standard blend modes.
class GroupPicture : public wr::XWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        wr::XWindowTest::SetUp();
        if (std::string(GetParam()) == "software") {
            setenv("SDL_RENDER_DRIVER", "software", 1);
            setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        }
    }
    void TearDown() override {
        game_.reset();
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        wr::XWindowTest::TearDown();
    }

    // The game past its tutorial in the window, its menu come on; the test is skipped when the
    // renderer cannot keep pictures. Callers stop when IsSkipped() or HasFatalFailure().
    void StartOnTheMenu() {
        prefs_.SetInt("IsTutoralClear", 1);
        game_ = std::make_unique<SdlGameFixture>(Window(), &prefs_);
        ASSERT_TRUE(game_->backend().Ok()) << game_->backend().Error();
        if (!game_->backend().Renderer()->KeepsGroups()) {
            GTEST_SKIP() << "this renderer cannot keep pictures";
        }
        ASSERT_TRUE(
            game_->StepUntil([&] { return game_->Mode() == GameManager::InGameMode::MENU; }));
        game_->Step(30);  // the menu has come on
    }
    SdlGameFixture& Game() { return *game_; }

private:
    wr::MemoryPreferenceStore prefs_;
    std::unique_ptr<SdlGameFixture> game_;
};

// The menu's box with its buttons, and a panel, drawn from their kept pictures look as they do
// drawn item by item; a picture is drawn again only when something in it changes.
TEST_P(GroupPicture, AKeptPictureLooksAsTheItemsDrawnOneByOneAndFollowsTheirChanges) {
    StartOnTheMenu();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    SdlGameFixture& f = Game();
    wr::SdlRenderer& draw = *f.backend().Renderer();
    wr::ScratchFolder dir;

    // Still: the pictures are made once.
    const auto made = draw.GroupRedraws();
    EXPECT_GT(made, 0u);
    f.Step(60);
    EXPECT_EQ(draw.GroupRedraws(), made) << "a menu that stands still draws its picture once";

    const auto same = [&](const char* what) {
        SCOPED_TRACE(what);
        Shot kept;
        Take(f, dir, "kept.png", kept);
        draw.KeepGroups(false);
        Shot direct;
        Take(f, dir, "direct.png", direct);
        draw.KeepGroups(true);
        ASSERT_EQ(kept.argb->w, direct.argb->w);
        // Blending into the picture and then onto the screen rounds twice.
        const Difference d = Compare(kept, direct, 3);
        EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest << " in " << d.left << ","
                               << d.top << " to " << d.right << "," << d.bottom;
    };
    same("the menu");

    // A changed caption draws the picture again, and it shows the new caption.
    const auto before = draw.GroupRedraws();
    LocalizationDataManager::Instance()->UpdateLanguageText(LocalizationDataManager::kKorean);
    f.Step(2);
    EXPECT_GT(draw.GroupRedraws(), before);
    same("the menu in Korean");

    // A phone's screen: the pictures are made again at the new size.
    SDL_SetWindowSize(f.backend().Window(), 844, 390);
    f.Step(5);
    ASSERT_EQ(f.engine().GetScreen().width, 844);
    same("the menu on a phone's screen");

    ASSERT_TRUE(f.drive().ClickOn("MainMenu/SettingsButton"));
    f.Step(30);
    same("the settings over the menu");
}

// A renderer whose target textures were reset (or whose whole device was) says so with an event;
// the kept pictures, and after a device reset the art and texts too, must be made again, or the
// menu would show whatever the reset left in them until something in it changed.
TEST_P(GroupPicture, AfterTheRendererSaysItsTexturesAreLostTheyAreMadeAgain) {
    StartOnTheMenu();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    SdlGameFixture& f = Game();
    wr::SdlRenderer& draw = *f.backend().Renderer();
    const auto still = draw.GroupRedraws();
    f.Step(5);
    ASSERT_EQ(draw.GroupRedraws(), still) << "the menu must stand still for this test";

    const auto reset = [&](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        f.Step(1);
    };
    reset(SDL_RENDER_TARGETS_RESET);
    const auto redrawn = draw.GroupRedraws();
    EXPECT_GT(redrawn, still) << "the pictures were not drawn again after the targets' reset";
    f.Step(5);
    EXPECT_EQ(draw.GroupRedraws(), redrawn) << "drawn again once, then kept";

    const auto rasterised = draw.Textures().Rasterisations();
    const auto texts = draw.Texts().Renders();
    reset(SDL_RENDER_DEVICE_RESET);
    EXPECT_GT(draw.Textures().Rasterisations(), rasterised) << "the art was not made again";
    EXPECT_GT(draw.Texts().Renders(), texts) << "the texts were not made again";
    EXPECT_GT(draw.Textures().Size(), 0u);
    // New pictures are made as new groups are: of the group alone, then over its beneath
    // once both have held still for a frame.
    f.Step(2);
    EXPECT_GT(draw.GroupRedraws(), redrawn);
    const auto after = draw.GroupRedraws();
    f.Step(5);
    EXPECT_EQ(draw.GroupRedraws(), after);
}

// A browser can take the page's graphics context and give it back empty, and then only a new
// window and renderer draw again: the frame after is the frame before, the game was not sent
// to the background by the window's going, and it still hears the player.
TEST_P(GroupPicture, AfterTheGraphicsContextIsLostAndGivenBackTheSameFrameIsDrawn) {
    StartOnTheMenu();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    SdlGameFixture& f = Game();
    wr::ScratchFolder dir;
    Shot before;
    Take(f, dir, "before.png", before);
    if (HasFatalFailure()) {
        return;
    }

    f.backend().GraphicsLost();
    const auto drawn = f.backend().Renderer()->FramesDrawn();
    f.Step(3);
    EXPECT_EQ(f.backend().Renderer()->FramesDrawn(), drawn) << "frames were drawn into no context";

    f.backend().GraphicsRestored();
    f.Step(3);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    const wr::SdlRenderer& draw = *f.backend().Renderer();
    EXPECT_EQ(draw.FramesDrawn(), 3u) << "the frames after are a new renderer's";
    EXPECT_TRUE(draw.KeepsGroups());
    EXPECT_FALSE(f.backend().InBackground());
    Shot after;
    Take(f, dir, "after.png", after);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(after.argb->w, before.argb->w);
    ASSERT_EQ(after.argb->h, before.argb->h);
    // The clouds drift in the seven frames between; everything else stands.
    const Difference d = Compare(before, after, 24);
    EXPECT_LT(d.pixels, before.argb->w * before.argb->h / 50)
        << "differing pixels in [" << d.left << ", " << d.top << "] - [" << d.right << ", "
        << d.bottom << "]";

    ASSERT_TRUE(f.drive().ClickOn("MainMenu/StartButton"));
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == GameManager::InGameMode::NORMAL_GAME; }, 10));
    // In play the game goes on: the player did nothing to pause it.
    f.backend().GraphicsLost();
    f.Step(2);
    f.backend().GraphicsRestored();
    f.Step(2);
    EXPECT_GT(f.engine().GetTime().timeScale, 0.0f) << "the game was paused by the new window";
}

// What the renderer drew, read back before it is presented.
void ReadBack(SDL_Renderer* renderer, Shot& shot) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    shot.argb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(shot.argb, nullptr);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.argb->pixels,
                                   shot.argb->pitch),
              0)
        << SDL_GetError();
}

wr::RenderItem ArtItem(std::string_view art, wr::Rect box, wr::RenderItem::Space space) {
    wr::RenderItem item;
    item.space = space;
    item.sprite = art;
    item.box = box;
    return item;
}

// A picture that holds what lies beneath its group follows that beneath: art and boxes that
// move under it, change colour, or reach out of it past the world's clip, a group fading, and a
// group over the screen's black. Each frame is drawn by a renderer that keeps pictures and by
// one that draws item by item, over the same window.
TEST_P(GroupPicture, APictureOverWhatLiesBeneathFollowsThatBeneath) {
    SdlGameFixture f(Window());
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    SDL_Renderer* sdl = SDL_GetRenderer(f.backend().Window());
    const auto sprites = std::filesystem::path(WR_ASSETS_DIR) / "sprites";
    const char* font = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    wr::SdlRenderer kept(sdl, sprites, font);
    wr::SdlRenderer direct(sdl, sprites, font);
    direct.KeepGroups(false);
    ASSERT_TRUE(kept.KeepsGroups());

    using Space = wr::RenderItem::Space;
    wr::RenderList list;
    list.SetWorldView({40.0f, 30.0f, 560.0f, 400.0f});
    // The sky reaches the bands; the ground and the box are cut to the world's view, which the
    // group's box passes on the left.
    // Art at the shape it was drawn in is rasterised at its drawn size: texel for pixel.
    list.Add(ArtItem("bg_sky_wide", {0.0f, 0.0f, 640.0f, 360.0f}, Space::World));
    list.At(0).reachesBands = true;
    list.Add(ArtItem("ground", {-60.0f, 320.0f, 762.0f, 30.0f}, Space::World));
    // A box (no art) over the panel's upper edge, where the panel's rounded corner shows it.
    list.Add(ArtItem("", {0.0f, 120.0f, 60.0f, 60.0f}, Space::World));
    list.At(2).color = {0.9f, 0.2f, 0.1f, 0.8f};
    wr::RenderItem group;
    group.kind = wr::RenderItem::Kind::Group;
    group.space = Space::Canvas;
    group.box = {20.0f, 140.0f, 300.0f, 225.0f};
    group.groupItems = 2;
    group.sequence = 7;
    list.Add(group);
    list.Add(ArtItem("ui_panel", {20.0f, 140.0f, 300.0f, 225.0f}, Space::Canvas));
    wr::RenderItem caption;
    caption.kind = wr::RenderItem::Kind::Text;
    caption.space = Space::Canvas;
    caption.text = "Beneath";
    caption.fontPixels = 32.0f;
    caption.box = {40.0f, 220.0f, 260.0f, 60.0f};
    caption.color = {0.1f, 0.1f, 0.2f, 1.0f};
    caption.align = wr::RenderItem::Align::Center;
    caption.sequence = 8;
    list.Add(caption);

    wr::ScratchFolder dir;
    int frame = 0;
    const auto same = [&](const std::string& what) {
        SCOPED_TRACE(what + ", frame " + std::to_string(frame++));
        kept.Draw(list);
        Shot a;
        ReadBack(sdl, a);
        direct.Draw(list);
        Shot b;
        ReadBack(sdl, b);
        SDL_RenderPresent(sdl);
        const Difference d = Compare(a, b, 3);
        EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest << " in " << d.left << ","
                               << d.top << " to " << d.right << "," << d.bottom;
    };
    for (int i = 0; i < 3; ++i) {
        same("still");
    }
    const auto made = kept.GroupRedraws();
    same("still");
    EXPECT_EQ(kept.GroupRedraws(), made) << "a still group over a still beneath draws nothing";

    for (int i = 0; i < 4; ++i) {
        list.At(2).box.x += 40.0f;  // the box slides along the panel's edge
        same("the box moving beneath");
    }
    for (int i = 0; i < 3; ++i) {
        same("the box stopped");
    }
    list.At(2).color = {0.1f, 0.3f, 0.9f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        same("the box in another colour");
    }
    {
        // A group fades as one picture: half of it over half of what lies beneath (item by
        // item, each item would let the one under it show through).
        SCOPED_TRACE("the group at half strength");
        Shot whole;
        kept.Draw(list);
        ReadBack(sdl, whole);
        list.At(3).color.a = 0.0f;
        Shot beneath;
        direct.Draw(list);
        ReadBack(sdl, beneath);
        list.At(3).color.a = 0.5f;
        kept.Draw(list);
        Shot half;
        kept.Draw(list);
        ReadBack(sdl, half);
        SDL_RenderPresent(sdl);
        int worst = 0;
        for (int y = 0; y < half.argb->h; ++y) {
            for (int x = 0; x < half.argb->w; ++x) {
                for (const int shift : {0, 8, 16}) {
                    const auto channel = [&](const Shot& s) {
                        return static_cast<int>((s.At(x, y) >> shift) & 0xFFu);
                    };
                    const int mix = (channel(whole) + channel(beneath) + 1) / 2;
                    worst = std::max(worst, std::abs(channel(half) - mix));
                }
            }
        }
        EXPECT_LE(worst, 3);
        list.At(3).color.a = 1.0f;
    }
    list.At(0).color.a = 0.0f;  // no sky: black beneath, in the bands too
    for (int i = 0; i < 3; ++i) {
        same("over the screen's black");
    }
}

// Solid art, or the solid rows of art, go on without blending, which must look as blended art
// at full strength does: faded it still lets the beneath through, art with see-through texels
// lets it through there however it is flipped, and turned art leaves the beneath outside its
// turned box.
TEST_P(GroupPicture, SolidArtLooksAsBlendedArt) {
    SdlGameFixture f(Window());
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    SDL_Renderer* sdl = SDL_GetRenderer(f.backend().Window());
    wr::ScratchFolder art;
    wr::ScratchFolder::WriteFile(art / "solid.svg",
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                 "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    wr::ScratchFolder::WriteFile(art / "holed.svg",
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                 "<rect width=\"10\" height=\"5\" fill=\"#0000ff\"/></svg>");
    // Grass over earth: a faint top quarter over solid rows.
    wr::ScratchFolder::WriteFile(
        art / "grass.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
        "<rect width=\"10\" height=\"2.5\" fill=\"#0000ff\" fill-opacity=\"0.5\"/>"
        "<rect y=\"2.5\" width=\"10\" height=\"7.5\" fill=\"#0000ff\"/></svg>");
    wr::SdlRenderer draw(sdl, art.Path(), "/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
    using Space = wr::RenderItem::Space;
    wr::RenderList list;
    list.SetWorldView({0.0f, 0.0f, 640.0f, 360.0f});
    list.Add(ArtItem("", {0.0f, 0.0f, 640.0f, 360.0f}, Space::World));
    list.At(0).color = {1.0f, 0.0f, 0.0f, 1.0f};
    list.Add(ArtItem("solid", {20.0f, 20.0f, 80.0f, 80.0f}, Space::World));
    list.Add(ArtItem("solid", {120.0f, 20.0f, 80.0f, 80.0f}, Space::World));
    list.At(2).color.a = 0.5f;
    list.Add(ArtItem("holed", {220.0f, 20.0f, 80.0f, 80.0f}, Space::World));
    list.Add(ArtItem("solid", {340.0f, 20.0f, 80.0f, 80.0f}, Space::World));
    list.At(4).rotation = 45.0f;
    list.Add(ArtItem("solid", {20.5f, 140.25f, 80.0f, 80.0f}, Space::World));  // between pixels
    list.Add(ArtItem("grass", {120.0f, 240.0f, 80.0f, 80.0f}, Space::World));
    list.Add(ArtItem("grass", {220.0f, 240.0f, 80.0f, 80.0f}, Space::World));
    list.At(7).flipX = true;
    list.Add(ArtItem("grass", {320.0f, 240.0f, 80.0f, 80.0f}, Space::World));
    list.At(8).flipY = true;
    list.Add(ArtItem("grass", {420.0f, 240.0f, 80.0f, 80.0f}, Space::World));
    list.At(9).color.a = 0.5f;
    for (int frame = 0; frame < 2; ++frame) {  // art rasterised, then kept
        SCOPED_TRACE("frame " + std::to_string(frame));
        draw.Draw(list);
        Shot shot;
        ReadBack(sdl, shot);
        SDL_RenderPresent(sdl);
        const auto near = [&](int x, int y, int r, int g, int b) {
            const Uint32 p = shot.At(x, y);
            const int got[] = {static_cast<int>((p >> 16) & 0xFFu),
                               static_cast<int>((p >> 8) & 0xFFu), static_cast<int>(p & 0xFFu)};
            const int want[] = {r, g, b};
            for (int c = 0; c < 3; ++c) {
                EXPECT_LE(std::abs(got[c] - want[c]), 2)
                    << "at " << x << "," << y << " channel " << c << ": " << got[c] << " not "
                    << want[c];
            }
        };
        near(60, 60, 0, 0, 255);     // solid
        near(10, 60, 255, 0, 0);     // beside it
        near(160, 60, 128, 0, 128);  // half over red
        near(260, 40, 0, 0, 255);    // the holed art's solid half
        near(260, 80, 255, 0, 0);    // its see-through half
        near(380, 60, 0, 0, 255);    // turned: the middle
        near(345, 25, 255, 0, 0);    // a corner of its box the turn leaves open
        near(380, 22, 0, 0, 255);    // a tip of the turned square, past the box's edge
        near(60, 180, 0, 0, 255);
        near(19, 180, 255, 0, 0);
        for (const int x : {160, 260}) {  // as drawn, and flipped left to right
            near(x, 250, 128, 0, 128);    // the faint grass over red
            near(x, 300, 0, 0, 255);      // the earth
        }
        near(360, 250, 0, 0, 255);  // upside down: the earth on top
        near(360, 310, 128, 0, 128);
        near(460, 250, 191, 0, 64);  // at half strength: a quarter, then a half of blue
        near(460, 300, 128, 0, 128);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, GroupPicture, ::testing::Values("default", "software"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
