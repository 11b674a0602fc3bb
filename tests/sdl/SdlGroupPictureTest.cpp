#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/LocalizationDataManager.h"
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

// A real X window, whose renderer draws into textures and blends premultiplied colour.
class GroupPicture : public wr::XWindowTest {};

// The menu's box with its buttons, and a panel, drawn from their kept pictures look as they do
// drawn item by item; a picture is drawn again only when something in it changes.
TEST_F(GroupPicture, AKeptPictureLooksAsTheItemsDrawnOneByOneAndFollowsTheirChanges) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(Window(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    wr::SdlRenderer& draw = *f.backend().Renderer();
    if (!draw.KeepsGroups()) {
        GTEST_SKIP() << "this renderer cannot keep pictures";
    }
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == GameManager::InGameMode::MENU; }));
    f.Step(30);  // the menu has come on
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

}  // namespace
