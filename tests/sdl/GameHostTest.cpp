#include <gtest/gtest.h>

#include <SDL.h>

#include "app/GameHost.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "sdl/SdlGameFixture.h"

using wr::SdlGameFixture;
using Mode = GameManager::InGameMode;

namespace {

struct QuitProbe : wr::Component {
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

}  // namespace

// The page's path to the background runs between frames, not inside one as the window's focus
// events do: it must pause the game all the same, with time stopped, and the page shown again
// waits behind the pause panel.
TEST(GameHost, GoingToTheBackgroundBetweenFramesPausesAsFocusLossDoes) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    SdlGameFixture f(SdlGameFixture::Offscreen(), &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StartStage());
    f.Step(10);
    ASSERT_EQ(f.engine().GetTime().timeScale, 1.0f);

    f.host().SetBackground(true);
    EXPECT_TRUE(f.backend().InBackground());
    EXPECT_TRUE(f.drive().Showing("PausePanel")) << "paused as the pause button does";
    EXPECT_EQ(f.engine().GetTime().timeScale, 0.0f);
    const auto stage = f.game().currentStage;

    f.host().SetBackground(false);
    f.Step(30);
    EXPECT_FALSE(f.backend().InBackground());
    EXPECT_TRUE(f.drive().Showing("PausePanel")) << "the panel waits for the player";
    EXPECT_EQ(f.engine().GetTime().timeScale, 0.0f);
    EXPECT_EQ(f.game().currentStage, stage);
}

// A quit seen by a frame the host was handed (the page's callback) runs the quit hooks once,
// and the host then runs no more frames.
TEST(GameHost, AQuitSeenInAFrameRunsTheQuitHooksOnce) {
    SdlGameFixture f;
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    auto& probe = f.engine().GetScene().CreateObject("QuitProbe").AddComponent<QuitProbe>();
    ASSERT_TRUE(f.host().Frame(1.0 / 60.0));
    EXPECT_EQ(probe.quits, 0);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    const std::int64_t before = f.engine().GetTime().frameCount;
    EXPECT_FALSE(f.host().Frame(1.0 / 60.0));
    EXPECT_TRUE(f.host().QuitDone());
    EXPECT_EQ(probe.quits, 1);
    EXPECT_FALSE(f.host().Frame(1.0 / 60.0));
    EXPECT_EQ(f.engine().GetTime().frameCount, before + 1) << "no frame after the quit";
    f.host().Quit();
    EXPECT_EQ(probe.quits, 1) << "once";
}
