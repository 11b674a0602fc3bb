#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/storage/FilePreferenceStore.h"
#include "sdl/SdlGameFixture.h"
#include "sdl/XvfbDisplay.h"
#include "support/ScratchFolder.h"

using wr::SdlGameFixture;
using Mode = GameManager::InGameMode;

namespace {

float CatX(SdlGameFixture& f) {
    return f.engine().GetScene().FindByName("Player")->Position().x;
}

// A real X window on a virtual display of the test's own.
class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.Ok()) << display_.Error();
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    static wr::SdlBackend::Options Window() {
        wr::SdlBackend::Options options = SdlGameFixture::Offscreen();
        options.offscreen = false;
        options.vsync = false;
        return options;
    }

private:
    wr::XvfbDisplay display_;
};

}  // namespace

TEST_F(SdlWindow, ScriptedClicksAndKeysReachTheMenuAndSteerTheCatInAStage) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(Window(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == Mode::MENU; }));
    EXPECT_EQ(f.engine().GetScreen().width, 1280);
    EXPECT_EQ(f.engine().GetScreen().height, 720);

    // The mouse stands in for a finger: its press reaches the game at the same pixel, with
    // the origin at the bottom left.
    f.PushClick(100, 50, true);
    f.Step();
    ASSERT_TRUE(f.engine().Input().MouseHeld());
    EXPECT_FLOAT_EQ(f.engine().Input().MousePosition().x, 100.0f);
    EXPECT_FLOAT_EQ(f.engine().Input().MousePosition().y, 670.0f);
    f.PushClick(100, 50, false);
    f.Step();
    EXPECT_FALSE(f.engine().Input().MouseHeld());

    f.ui().StartGame();
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == Mode::NORMAL_GAME; }));
    const float start = CatX(f);
    SdlGameFixture::PushKey(SDLK_d, true);
    f.Step(30);
    const float right = CatX(f);
    EXPECT_GT(right, start + 0.5f) << "D runs right";
    SdlGameFixture::PushKey(SDLK_d, false);
    SdlGameFixture::PushKey(SDLK_a, true);
    f.Step(30);
    EXPECT_LT(CatX(f), right - 0.5f) << "A runs left";
    SdlGameFixture::PushKey(SDLK_a, false);
    f.Step(40);
    const float stopped = CatX(f);
    f.Step(10);
    EXPECT_NEAR(CatX(f), stopped, 0.01f) << "let go, the cat comes to a stop";
}

TEST_F(SdlWindow, LosingFocusPausesTheGameHoldsTheKeysAndWritesThePreferenceFile) {
    wr::ScratchFolder dir;
    const auto file = dir / "prefs.txt";
    wr::FilePreferenceStore prefs(file);
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(Window(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == Mode::MENU; }));
    f.ui().StartGame();
    ASSERT_TRUE(f.StepUntil([&] { return f.Mode() == Mode::NORMAL_GAME; }));
    SdlGameFixture::PushKey(SDLK_d, true);
    f.Step(5);
    ASSERT_TRUE(f.engine().Input().GetKey(wr::KeyCode::D));

    f.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    f.Step();
    EXPECT_TRUE(f.backend().InBackground());
    EXPECT_FALSE(f.engine().Input().GetKey(wr::KeyCode::D)) << "no key stays held";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("IsTutoralClear"), std::string::npos)
        << "flushed to the disk at once: " << text.str();

    f.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    f.Step();
    EXPECT_FALSE(f.backend().InBackground());
}
