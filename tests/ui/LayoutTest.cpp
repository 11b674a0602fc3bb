/*
 * Builds the real scene at several screen sizes and in two languages, walks through its panels by
 * tapping buttons, and measures what each one draws. LayoutCheck first lets moving panels come to
 * rest, then reads the draw list for bounds, text fit and contrast, and the scene's buttons and
 * toggles for reach, overlap and size. Contrast is worked out from the sprites' own pixels, which
 * ArtSampler rasterises and caches. Counts add up over the checks made with one LayoutCheck, so
 * the walk can end by comparing them with the expected totals.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "UiDriver.h"
#include "data/StageDataManager.h"
#include "game/GameManager.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"
#include "scene/SceneBuilder.h"
#include "ui/PanelIntro.h"
#include "ui/UIManager.h"

using wrtest::UiDriver;

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    // Insets in pixels: left, top, right, bottom.
    float left, top, right, bottom;
};

// The notched screen leaves a safe area 844 - 47 - 47 = 750 wide and 390 - 21 = 369 high. The
// other two have no insets, so there the safe area is the whole screen.
const ScreenCase kScreens[] = {
    {"1280x720", 1280, 720, 0, 0, 0, 0},
    {"844x390 with a notch", 844, 390, 47, 0, 47, 21},
    {"1024x768", 1024, 768, 0, 0, 0, 0},
};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const wr::Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
// Blends with straight alpha and treats what is below as opaque, so the result is opaque too:
// white at alpha 0.25 over black gives 0.25 in each channel.
wr::Color Over(const wr::Color& top, const wr::Color& below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1.0f};
}

// The art as the game draws it: each sprite rasterised at the size of its box, so a caption is
// checked against the colour that is really under it, not only the tint.
class ArtSampler {
public:
    // The colour of the sprite at a screen point inside its box; nullopt without art.
    std::optional<wr::Color> At(std::string_view sprite, const wr::Rect& box, wr::Vec2 point) {
        // Rounded to whole pixels and at least 1, so a box 0.3 wide still asks for a drawing one
        // pixel wide.
        const int w = std::max(1, static_cast<int>(std::lround(box.width)));
        const int h = std::max(1, static_cast<int>(std::lround(box.height)));
        SDL_Surface* surface = Get(std::string(sprite), w, h);
        if (surface == nullptr) {
            return std::nullopt;
        }
        // The rasteriser keeps the drawing's aspect; the renderer stretches it over the box.
        const float u = (point.x - box.x) / box.width;
        // No flip is needed: the box comes from the draw list, whose y runs down from the top like
        // the rows of the image.
        const float v = (point.y - box.y) / box.height;
        // A point on the right edge has u = 1, which in a drawing 200 wide gives 200, one past the
        // last column; the clamp brings it back to 199.
        const int x =
            std::clamp(static_cast<int>(u * static_cast<float>(surface->w)), 0, surface->w - 1);
        const int y =
            std::clamp(static_cast<int>(v * static_cast<float>(surface->h)), 0, surface->h - 1);
        SDL_LockSurface(surface);
        // The pitch is in bytes, so the row is found through a byte pointer before it is read as
        // 32-bit pixels. That reading depends on the ARGB8888 conversion done in Get.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
        SDL_UnlockSurface(surface);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
        return wr::Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

private:
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    // Loads a sprite once for each size asked for. The cache keeps ownership, so the pointer stays
    // good as long as the sampler lives and the caller must not free it.
    SDL_Surface* Get(const std::string& sprite, int w, int h) {
        const auto key = std::make_tuple(sprite, w, h);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            const std::filesystem::path file =
                std::filesystem::path(WR_ASSETS_DIR) / "sprites" / (sprite + ".svg");
            SDL_Surface* argb = nullptr;
            if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
                SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
                // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not
                // the drawing loaded.
                SDL_RWclose(rw);
                if (raw != nullptr) {
                    // The conversion makes a new surface, so the raw one is freed right after it.
                    argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                    SDL_FreeSurface(raw);
                }
            }
            // A failed load is stored as null too, so a missing drawing is tried once and not
            // again for every sample point.
            it = cache_.emplace(key, Surface{argb, &SDL_FreeSurface}).first;
        }
        return it->second.get();
    }
    std::map<std::tuple<std::string, int, int>, Surface> cache_;
};

// Checks one screen as the canvases draw it.
class LayoutCheck {
public:
    // Keeps references only, so the engine, the driver and the screen case have to outlive the
    // check.
    LayoutCheck(wr::HeadlessEngine& headless, UiDriver& ui, const ScreenCase& screen)
        : headless_(headless), engine_(headless.engine()), ui_(ui), screen_(screen) {}

    void Check(const std::string& what) {
        SCOPED_TRACE(std::string(screen_.name) + ": " + what);
        Settle();
        const float w = static_cast<float>(screen_.width);
        const float h = static_cast<float>(screen_.height);
        // The safe area in the list's top-left pixels.
        const wr::Rect safe{screen_.left, screen_.top, w - screen_.left - screen_.right,
                            h - screen_.top - screen_.bottom};
        const auto& items = ui_.Dump().Items();
        ASSERT_FALSE(items.empty());
        // Captions of buttons that cannot be used are greyed on purpose, down to 3:1.
        std::set<std::string> greyed;
        // The captions are remembered by their text, which is also what the draw list is matched
        // against below.
        for (wr::Button* b : engine_.GetScene().FindComponents<wr::Button>()) {
            if (b->Owner().ActiveInHierarchy() && !b->Reacts()) {
                for (const wr::Button::Content& content : b->contents) {
                    if (auto* label = dynamic_cast<wr::TextLabel*>(content.widget)) {
                        greyed.insert(label->Text());
                    }
                }
            }
        }
        // Walked by index because the contrast of a caption depends on the items that come before
        // it in drawing order.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const wr::RenderItem& item = items[i];
            SCOPED_TRACE(std::string(item.objectName));
            EXPECT_TRUE(Inside(item.box, {0.0f, 0.0f, w, h})) << "inside the screen";
            EXPECT_TRUE(Inside(item.box, safe)) << "inside the safe area";
            if (item.kind == wr::RenderItem::Kind::Text) {
                const float contrast = Contrast(items, i);
                const bool disabled = greyed.count(std::string(item.text)) != 0;
                // Greyed captions are left out of the reported minimum, so that it speaks for the
                // usable ones.
                if (!disabled) {
                    lowestContrast = std::min(lowestContrast, contrast);
                }
                EXPECT_GE(contrast, disabled ? 3.0f : 4.5f) << "caption \"" << item.text << "\"";
                EXPECT_GE(item.fontPixels, 12.0f) << "readable";
                EXPECT_TRUE(Fits(item)) << "\"" << item.text << "\" fits its box";
            }
        }
        // Every button that shows can be pressed, none lies on another, all are big enough.
        std::vector<wr::Rect> buttons;
        auto* events = engine_.GetScene().FindComponent<wr::EventSystem>();
        auto visit = [&](wr::Component& c) {
            if (!c.Owner().ActiveInHierarchy()) {
                return;
            }
            const wr::Rect r = c.Owner().GetComponent<wr::Widget>()->ScreenRect();
            // A press at the centre has to land on this very object. If another widget is on top,
            // the button belongs to a screen underneath and is skipped without a failure; the
            // total of pressable buttons in the walk is what notices one that is covered by
            // mistake.
            const wr::Widget* top = events->Raycast(r.Center());
            if (top == nullptr || &top->Owner() != &c.Owner()) {
                return;  // under a panel: not part of this screen
            }
            // Only buttons accepted so far are compared, so each pair is looked at once. Toggles
            // are visited into the same list, so a toggle lying on a button is caught as well.
            for (const wr::Rect& other : buttons) {
                EXPECT_FALSE(r.Overlaps(other)) << c.Owner().Name() << " overlaps a button";
            }
            buttons.push_back(r);
            smallestButton = std::min({smallestButton, r.width, r.height});
            // The 48 pixel minimum is enforced on the phone-sized screen alone; on the others the
            // smallest side is only recorded.
            if (screen_.width == 844) {
                EXPECT_GE(r.width, 48.0f) << c.Owner().Name();
                EXPECT_GE(r.height, 48.0f) << c.Owner().Name();
            }
        };
        for (wr::Button* b : engine_.GetScene().FindComponents<wr::Button>()) {
            visit(*b);
        }
        for (wr::Toggle* t : engine_.GetScene().FindComponents<wr::Toggle>()) {
            visit(*t);
        }
        ++screens;
        pressable += static_cast<int>(buttons.size());
    }

    int screens = 0;
    int pressable = 0;
    // Starts above the highest ratio there can be, 21 for white against black, so the first usable
    // caption replaces it.
    float lowestContrast = 100.0f;
    float smallestButton = 1e9f;

private:
    // A panel that is still coming on is looked at once it rests (a few frames of real time).
    void Settle() {
        // When nothing is moving this returns before stepping a frame. The loading panel's test
        // depends on that, since a frame would take the panel down before it was measured.
        for (int frame = 0; frame < 30; ++frame) {
            bool moving = false;
            for (const PanelIntro* intro : engine_.GetScene().FindComponents<PanelIntro>()) {
                moving = moving || (intro->Owner().ActiveInHierarchy() && !intro->Settled());
            }
            if (!moving) {
                return;
            }
            headless_.Step();
        }
        ADD_FAILURE() << "a panel never came to rest";
    }

    static bool Inside(const wr::Rect& r, const wr::Rect& outer) {
        // Half a pixel of play on each side absorbs rounding: a box starting at -0.4 passes, one
        // at -0.6 does not.
        const float slack = 0.5f;
        return r.x >= outer.x - slack && r.y >= outer.y - slack &&
               r.XMax() <= outer.XMax() + slack && r.YMax() <= outer.YMax() + slack;
    }
    // A generous estimate of the drawn width: Hangul a full em, Latin capitals and digits 0.62,
    // other letters 0.55, spaces 0.3. Words wrap greedily; a word wider than the box, or more
    // lines than its height holds at 1.2 ems each, does not fit.
    static bool Fits(const wr::RenderItem& item) {
        const float em = item.fontPixels;
        // The two lists run in parallel: the width of each word, and whether a newline follows it.
        // Both start with one entry so that back() is valid from the first character.
        std::vector<float> words(1, 0.0f);
        std::vector<bool> breakAfter(1, false);
        const std::string_view t = item.text;
        for (std::size_t i = 0; i < t.size();) {
            const auto c = static_cast<unsigned char>(t[i]);
            // The lead byte gives the length of the UTF-8 character, so a Hangul syllable of three
            // bytes is counted once. Anything longer than one byte is taken as a full em.
            const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (c == ' ' || c == '\n') {
                breakAfter.back() = c == '\n';
                words.push_back(0.0f);
                breakAfter.push_back(false);
            } else if (length > 1) {
                words.back() += em;
            } else {
                words.back() += (std::isupper(c) || std::isdigit(c)) ? 0.62f * em : 0.55f * em;
            }
            i += length;
        }
        int lines = 1;
        float line = 0.0f;
        for (std::size_t w = 0; w < words.size(); ++w) {
            // Wrapping cannot help a single word that is too wide, so this fails with or without
            // it.
            if (words[w] > item.box.width) {
                return false;
            }
            // A space is added only when something already stands on the line. At 20 pixels
            // \"SCORE 30\" is 62 for the first word, 6 for the space and 24.8 for the number, 92.8
            // in all.
            const float with = line == 0.0f ? words[w] : line + 0.3f * em + words[w];
            if (with > item.box.width) {
                if (!item.wrap) {
                    return false;
                }
                ++lines;
                line = words[w];
            } else {
                line = with;
            }
            // A newline in the text starts a line even in a caption that does not wrap, so it
            // still counts towards the height.
            if (breakAfter[w] && w + 1 < words.size()) {
                ++lines;
                line = 0.0f;
            }
        }
        // Two lines at 20 pixels need 48, so with the half pixel of play a box 47.5 high is just
        // enough.
        return static_cast<float>(lines) * 1.2f * em <= item.box.height + 0.5f;
    }

    // The caption against the interface drawn before it, as the art's own pixels times their
    // tint, at points along its middle line, over a white and over a black world: the worst
    // of them, so a light caption on a see-through plate and a dark one on a light panel are
    // both held to it.
    float Contrast(const std::vector<wr::RenderItem>& items, std::size_t text) {
        const wr::Rect& t = items[text].box;
        float worst = 1e9f;
        // In a caption box that starts at 100 and is 200 wide, the samples fall at 160, 200 and
        // 240.
        for (const float along : {0.3f, 0.5f, 0.7f}) {
            const wr::Vec2 at{t.x + t.width * along, t.y + t.height * 0.5f};
            for (const wr::Color world : {wr::Color{1, 1, 1, 1}, wr::Color{0, 0, 0, 1}}) {
                wr::Color behind = world;
                for (std::size_t i = 0; i < text; ++i) {
                    const wr::RenderItem& item = items[i];
                    const wr::Rect& b = item.box;
                    // World items are skipped because the white and black backgrounds stand for
                    // them. Other texts are skipped too, as are sprites that do not cover the
                    // sample point.
                    if (item.space != wr::RenderItem::Space::Canvas ||
                        item.kind != wr::RenderItem::Kind::Sprite || at.x < b.x ||
                        at.x > b.XMax() || at.y < b.y || at.y > b.YMax()) {
                        continue;
                    }
                    // The tint alone is used for an item without a sprite name, and for one whose
                    // drawing could not be loaded.
                    wr::Color drawn = item.color;
                    if (!item.sprite.empty()) {
                        if (const auto art = art_.At(item.sprite, b, at)) {
                            drawn = {art->r * item.color.r, art->g * item.color.g,
                                     art->b * item.color.b, art->a * item.color.a};
                        }
                    }
                    // The items are blended in list order, each over the result so far, so
                    // changing the order would change the colour found behind the caption.
                    behind = Over(drawn, behind);
                }
                // The caption's own colour may be translucent, so it is blended with what lies
                // behind before it is measured.
                const wr::Color ink = Over(items[text].color, behind);
                const float a = Luminance(ink) + 0.05f;
                const float b = Luminance(behind) + 0.05f;
                // Dividing the lighter by the darker makes the ratio at least 1, whichever of the
                // two the caption is. White on black gives 1.05 / 0.05 = 21.
                worst = std::min(worst, std::max(a, b) / std::min(a, b));
            }
        }
        return worst;
    }

    ArtSampler art_;
    wr::HeadlessEngine& headless_;
    wr::Engine& engine_;
    UiDriver& ui_;
    const ScreenCase& screen_;
};

// The real scene built on a given screen with its safe area, as a device starts it.
struct Sized {
    // The stores are declared before the engine, which holds pointers to them, so they are
    // destroyed after it. The driver comes last and goes first for the same reason.
    wr::MemoryPreferenceStore prefs;
    wr::FolderResourceStore resources{std::filesystem::path(WR_ASSETS_DIR) / "Resources"};
    std::unique_ptr<wr::HeadlessEngine> h;
    std::unique_ptr<UiDriver> ui;

    Sized(const ScreenCase& s, int language) {
        // Stored before the engine and the scene are made, so start-up already finds them.
        prefs.SetInt("IsTutoralClear", 1);
        prefs.SetInt("Language", language);
        h = std::make_unique<wr::HeadlessEngine>(
            wr::Engine::Services{&prefs, &resources, nullptr, 7});
        wr::Screen& screen = h->engine().GetScreen();
        screen.width = s.width;
        screen.height = s.height;
        // The engine's safe area is measured from the bottom left, so its y is the bottom inset:
        // 21 on the notched screen, where the draw list's top-left version in Check has 0. The
        // size must be set before the scene is built on it.
        screen.safeArea = {s.left, s.bottom, static_cast<float>(s.width) - s.left - s.right,
                           static_cast<float>(s.height) - s.top - s.bottom};
        SceneBuilder::Build(h->engine(), {});
        ui = std::make_unique<UiDriver>(*h);
    }
    GameManager& game() { return *GameManager::Instance(); }
    UIManager& manager() { return *UIManager::Instance(); }
    void Step(int frames = 1) { h->Step(frames); }
};

}  // namespace

TEST(Layout, EveryScreenFitsTheSafeAreaWithPressableButtonsAndReadableCaptions) {
    for (const auto& [s, language] : {std::pair{kScreens[0], 10},
                                      {kScreens[1], 10},
                                      {kScreens[2], 10},
                                      {kScreens[0], 23},
                                      {kScreens[1], 23},
                                      {kScreens[2], 23}}) {
        SCOPED_TRACE("language " + std::to_string(language));
        Sized g(s, language);
        UiDriver& ui = *g.ui;
        // Set before the run ends, so that the game over card offers the video button the walk
        // asserts and counts.
        g.manager().isAdsReady = [] { return true; };
        LayoutCheck check(*g.h, ui, s);
        g.Step();
        check.Check("menu");
        ui.Tap("MainMenu/SettingsButton");
        check.Check("settings");
        ui.Tap("SettingsPanel/Box/CalibrateButton");
        check.Check("timing calibration");
        ui.Tap("CalibrationPanel/Box/CloseButton");
        ui.Tap("SettingsPanel/Box/CloseButton");
        ui.Tap("MainMenu/RecordsButton");
        check.Check("records");
        ui.Tap("RecordPanel/Box/CloseButton");
        ui.Tap("MainMenu/CreditsButton");
        check.Check("credits");
        ui.Tap("CreditPanel/Box/CloseButton");
        // Stops here if a panel stayed open, since the taps that follow start from the menu.
        ASSERT_TRUE(ui.Showing("MainMenu"));

        ui.Tap("MainMenu/StartButton");
        g.Step(2);
        check.Check("HUD");
        ui.Tap("PauseButton");
        check.Check("pause");
        ui.Tap("PausePanel/Box/SettingsButton");
        check.Check("settings over pause");
        // Two panels are stacked, so it takes two presses: the first closes the settings, the
        // second the pause panel.
        ui.PressKey(wr::KeyCode::Escape);
        ui.PressKey(wr::KeyCode::Escape);
        ASSERT_FALSE(ui.Showing("PausePanel"));
        for (const char* menuOnly : {"RecordsButton", "CreditsButton"}) {
            EXPECT_EQ(ui.Item(menuOnly), nullptr) << menuOnly << " opens from the menu only";
        }

        // Nobody plays, so the run ends by itself; the limit of 7200 frames is two minutes at 60 a
        // second. The card comes some frames after isGameOver is set, hence the second wait.
        for (int i = 0; i < 60 * 120 && !g.game().isGameOver; ++i) {
            g.Step();
        }
        ASSERT_TRUE(g.game().isGameOver);
        for (int i = 0; i < 120 && !g.manager().GameOverPanelOn(); ++i) {
            g.Step();
        }
        ASSERT_TRUE(ui.Showing("GameOverPanel/Box/AdsRetryButton"));
        check.Check("game over");
        ui.Tap("GameOverPanel/Box/RestartButton");

        g.game().SetNoteMode();
        g.game().GotoNextStage();
        ASSERT_TRUE(ui.Showing("ReadyPanel"));
        check.Check("stage ready");
        EXPECT_TRUE(ui.DrawsText(language == 23 ? "스테이지 클리어!" : "Stage clear!"))
            << "the banner of the stage just cleared";
        // On the last stage the same call brings up the end popup instead of the ready panel.
        g.game().currentStage = StageDataManager::Instance()->FinalStageIndex();
        g.game().SetNoteMode();
        g.game().GotoNextStage();
        ASSERT_TRUE(ui.Showing("Popup"));
        check.Check("end popup");
        ui.Tap("Popup/Box/PopupButton");

        // The tutorial's screens, shown as its lessons show them.
        g.manager().tutorialMovementObject->SetActive(true);
        g.manager().TutorialPausePanelObject->SetActive(true);
        check.Check("tutorial pause and guide");
        // One for each Check call above. A screen added to the walk has to raise this number, and
        // its buttons the total below.
        EXPECT_EQ(check.screens, 12);
        // Menu 5, settings 8, calibration 1, records 1, credits 1, HUD 1, pause 4, settings
        // over pause 8, game over 4, stage ready 1, popup 1, tutorial pause 3: none is covered.
        EXPECT_EQ(check.pressable, 38);
        // Printed for the reader only; the limits themselves are enforced inside Check.
        std::printf("%s, language %d: smallest button side %.1f px, lowest caption contrast %.2f\n",
                    s.name, language, static_cast<double>(check.smallestButton),
                    static_cast<double>(check.lowestContrast));
    }
}

TEST(Layout, TheLoadingPanelFitsBeforeTheFirstFrame) {
    for (const ScreenCase& s : kScreens) {
        // Its first frame would already take it down: look at it as start-up leaves it.
        Sized g(s, 10);
        // No Step comes between the build and the check, unlike in the other tests here.
        LayoutCheck check(*g.h, *g.ui, s);
        ASSERT_TRUE(g.ui->Showing("LoadingPanel"));
        check.Check("loading");
        EXPECT_TRUE(g.ui->DrawsText("Loading..."));
    }
}

TEST(Layout, TheMenuReadsInEnglishAndInKoreanOnceTheLanguageIsStored) {
    struct Case {
        int language;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {10, {"Start", "Tutorial", "Records", "Credits", "Settings"}},
        {23, {"시작", "튜토리얼", "기록", "만든 사람들", "설정"}},
    };
    for (const ScreenCase& s : kScreens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + " language " + std::to_string(c.language));
            Sized g(s, c.language);
            // One frame takes the loading panel down and leaves the menu to be read.
            g.Step();
            for (const std::string& caption : c.captions) {
                EXPECT_TRUE(g.ui->DrawsText(caption)) << caption;
            }
            // The name is the logo's word art in either language.
            const wr::RenderItem* logo = g.ui->Item("Logo");
            ASSERT_NE(logo, nullptr);
            EXPECT_EQ(logo->sprite, "title_logo");
        }
    }
}
