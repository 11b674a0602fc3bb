#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameFixture.h"

namespace {

const std::filesystem::path kSprites = std::filesystem::path(WR_ASSETS_DIR) / "sprites";

struct ListedSprite {
    int width = 0;
    int height = 0;
};

// The sprite list of the folder's README: rows "| `name` | WxH | ...".
std::map<std::string, ListedSprite> ReadSpriteList() {
    std::map<std::string, ListedSprite> list;
    std::ifstream in(kSprites / "README.md");
    std::string row;
    while (std::getline(in, row)) {
        if (row.rfind("| `", 0) != 0) {
            continue;
        }
        const auto close = row.find('`', 3);
        const std::string name = row.substr(3, close - 3);
        const auto sizeStart = row.find("| ", close) + 2;
        const std::string size = row.substr(sizeStart, row.find(' ', sizeStart) - sizeStart);
        // "128×128": the times sign is two bytes in UTF-8.
        const auto times = size.find("\xC3\x97");
        ListedSprite sprite;
        if (times != std::string::npos) {
            sprite.width = std::atoi(size.substr(0, times).c_str());
            sprite.height = std::atoi(size.substr(times + 2).c_str());
        }
        list[name] = sprite;
    }
    return list;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Rasterises an SVG the way the game does: at its own size, or at a given one.
Surface Rasterise(const std::filesystem::path& file, int width = 0, int height = 0) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (rw == nullptr) {
        return {nullptr, &SDL_FreeSurface};
    }
    SDL_Surface* raw = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (raw == nullptr) {
        return {nullptr, &SDL_FreeSurface};
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return {argb, &SDL_FreeSurface};
}

struct Coverage {
    double opaqueShare = 0.0;
    std::size_t colours = 0;
};

Coverage Measure(SDL_Surface* surface) {
    Coverage c;
    std::set<Uint32> colours;
    std::size_t opaque = 0;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) > 127) {
                ++opaque;
                colours.insert(row[x] & 0xF0F0F0u);
            }
        }
    }
    SDL_UnlockSurface(surface);
    c.opaqueShare = static_cast<double>(opaque) / (surface->w * surface->h);
    c.colours = colours.size();
    return c;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(SpriteAssets, FolderAndListAgree) {
    const auto list = ReadSpriteList();
    ASSERT_GT(list.size(), 30u) << "README's sprite table was not read";
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kSprites)) {
        if (entry.path().extension() == ".svg") {
            files.insert(entry.path().stem().string());
        }
    }
    for (const auto& name : files) {
        EXPECT_TRUE(list.count(name)) << name << ".svg is not in the README's list";
    }
    for (const auto& [name, sprite] : list) {
        EXPECT_TRUE(files.count(name)) << name << " is listed but has no file";
        EXPECT_GT(sprite.width, 0) << name << ": the list gives no size";
    }
}

// The rasteriser draws a subset of SVG; a file that strays outside it comes out blank or wrong.
TEST(SpriteAssets, FilesKeepToWhatTheRasteriserDraws) {
    for (const auto& [name, sprite] : ReadSpriteList()) {
        const std::string text = ReadText(kSprites / (name + ".svg"));
        for (const char* banned :
             {"<text", "<filter", "<style", "class=", "<mask", "<image", "<pattern", "<use"}) {
            EXPECT_EQ(text.find(banned), std::string::npos) << name << " uses " << banned;
        }
        EXPECT_NE(text.find("viewBox="), std::string::npos) << name;
        // In the box's own units the rasteriser takes plain numbers as pixels, so a gradient
        // from 0 to 1 would end one pixel in: its ends must be percentages.
        for (auto at = text.find("<linearGradient"); at != std::string::npos;
             at = text.find("<linearGradient", at + 1)) {
            const std::string tag = text.substr(at, text.find('>', at) - at);
            if (tag.find("userSpaceOnUse") != std::string::npos) {
                continue;
            }
            for (const char* end : {"x1=\"", "y1=\"", "x2=\"", "y2=\""}) {
                const auto value = tag.find(end);
                ASSERT_NE(value, std::string::npos) << name << ": " << tag;
                const auto close = tag.find('"', value + 4);
                EXPECT_EQ(tag[close - 1], '%') << name << ": " << tag;
            }
        }
    }
}

TEST(SpriteAssets, EverySpriteIsDrawnAtItsListedSizeAndAtPhoneSize) {
    for (const auto& [name, sprite] : ReadSpriteList()) {
        SCOPED_TRACE(name);
        const auto file = kSprites / (name + ".svg");
        Surface full = Rasterise(file);
        ASSERT_NE(full, nullptr) << IMG_GetError();
        EXPECT_EQ(full->w, sprite.width);
        EXPECT_EQ(full->h, sprite.height);
        const Coverage c = Measure(full.get());
        // Ink and at least two fills, and not an empty or nearly empty picture.
        EXPECT_GE(c.colours, 3u);
        EXPECT_GT(c.opaqueShare, 0.04);

        // A phone draws a sprite a few dozen pixels high; it must still come out.
        const int h = 40;
        const int w =
            std::max(1, static_cast<int>(std::lround(40.0 * sprite.width / sprite.height)));
        Surface small = Rasterise(file, w, h);
        ASSERT_NE(small, nullptr) << IMG_GetError();
        EXPECT_EQ(small->h, h);
        EXPECT_NEAR(small->w, w, 1);
        EXPECT_GT(Measure(small.get()).opaqueShare, 0.02);
    }
}

// The skies are drawn behind everything, so a pixel they leave open shows the screen's clear
// colour: each layer of the picture must meet the next with no gap, at any size it is drawn at.
// The picture's own outer edge is left out: at a size that is no whole multiple of the art's,
// the rasteriser covers its last row or column only in part, which the screen's edge hides.
TEST(SpriteAssets, SkiesCoverTheirWholePictureAtEverySize) {
    const std::vector<std::pair<int, int>> sizes{{1872, 1053}, {1280, 720}, {2560, 1440},
                                                 {844, 475},   {333, 187},  {2000, 1500}};
    for (const char* name : {"bg_sky", "bg_sky_wide"}) {
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            Surface sky = Rasterise(kSprites / (std::string(name) + ".svg"), w, h);
            ASSERT_NE(sky, nullptr) << IMG_GetError();
            int open = 0;
            int firstOpenRow = -1;
            SDL_LockSurface(sky.get());
            for (int y = 1; y + 1 < sky->h; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(sky->pixels) + y * sky->pitch);
                for (int x = 1; x + 1 < sky->w; ++x) {
                    if ((row[x] >> 24) != 0xFF) {
                        ++open;
                        firstOpenRow = firstOpenRow < 0 ? y : firstOpenRow;
                    }
                }
            }
            SDL_UnlockSurface(sky.get());
            EXPECT_EQ(open, 0) << "first open row " << firstOpenRow << " of " << sky->h;
        }
    }
}

namespace {

// What the scene's renderers and animators show, with the world size each is drawn at.
std::map<std::string, wr::Vec2> SpritesTheSceneDraws(wr::GameFixture& game) {
    // The pools are made once the tables have loaded.
    game.Step(10);
    std::map<std::string, wr::Vec2> seen;
    wr::Scene& scene = game.engine().GetScene();
    for (wr::SpriteRenderer* renderer : scene.FindComponents<wr::SpriteRenderer>(true)) {
        if (!renderer->sprite.empty()) {
            seen[renderer->sprite] = renderer->size;
        }
    }
    // Every state the game plays, with the float that keeps it from leaving at once.
    const std::vector<std::pair<const char*, float>> states{
        {"Cat_Idle", 0.0f},   {"Cat_Run", 1.0f},    {"Cat_Dead", 0.0f},    {"Cat_Note_L", 0.0f},
        {"Cat_Note_R", 0.0f}, {"Enemy_Fall", 0.0f}, {"Enemy_Landed", 0.0f}};
    for (wr::Animator* animator : scene.FindComponents<wr::Animator>(true)) {
        auto* renderer = animator->Owner().GetComponent<wr::SpriteRenderer>();
        if (renderer == nullptr) {
            continue;
        }
        for (const auto& [state, horizontal] : states) {
            if (!animator->HasState(state)) {
                continue;
            }
            animator->SetFloat("Horizontal", horizontal);
            animator->Play(state);
            for (int frame = 0; frame < 120; ++frame) {
                seen[renderer->sprite] = renderer->size;
                animator->Advance(1.0f / 60.0f);
            }
        }
        animator->SetFloat("Horizontal", 0.0f);
        animator->Restart();
    }
    seen.erase("");
    return seen;
}

}  // namespace

TEST(SpriteAssets, EverySpriteTheSceneDrawsExistsInTheShapeItIsDrawn) {
    wr::GameFixture game;
    const auto seen = SpritesTheSceneDraws(game);
    // Guards the walk itself: these are drawn today, by the play field and its pools.
    for (const char* name :
         {"ground", "cat_idle_0", "cat_idle_1", "cat_run_0", "cat_run_1", "cat_run_2", "cat_run_3",
          "cat_dead", "enemy_fall_0", "enemy_fall_1", "enemy_landed", "note_item", "note_left",
          "note_right", "hit_effect", "text_great", "text_miss"}) {
        EXPECT_TRUE(seen.count(name)) << name << " is not drawn by the scene any more";
    }
    const auto list = ReadSpriteList();
    for (const auto& [name, size] : seen) {
        SCOPED_TRACE(name);
        const auto listed = list.find(name);
        ASSERT_NE(listed, list.end()) << "the scene draws a sprite that has no art";
        ASSERT_GT(size.y, 0.0f);
        const double drawn = size.x / size.y;
        const double art = static_cast<double>(listed->second.width) / listed->second.height;
        EXPECT_NEAR(art / drawn, 1.0, 0.03) << "drawn " << size.x << " x " << size.y;
    }
}

// The popup and the pause button ask for these by name.
TEST(SpriteAssets, PicturesTheInterfaceAsksForByNameExist) {
    const auto list = ReadSpriteList();
    for (const char* name : {"Tutorial_Clear", "Tutorial_Note", "icon_pause", "icon_play"}) {
        EXPECT_TRUE(list.count(name)) << name;
    }
}
