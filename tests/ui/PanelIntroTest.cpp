#include <gtest/gtest.h>

#include "UiDriver.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "ui/PanelIntro.h"

// A panel comes on with its dimmer fading in and its box rising into place in a fifth of a
// second of real time, also while the game is paused; with reduced motion the box does not move.
TEST(PanelIntro, ThePausePanelFadesAndRisesInAFifthOfASecondEvenWhilePaused) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        wr::MemoryPreferenceStore prefs;
        wr::GameFixture f(wr::GameFixture::TutorialDone(prefs));
        f.ui().reducedMotion = reduced;
        wrtest::UiDriver ui(f.headless());
        f.Step();
        f.StartStage();
        f.ui().PauseGame();
        ASSERT_EQ(f.engine().GetTime().timeScale, 0.0f);
        const auto* intro = f.ui().PausePanelObject->GetComponent<PanelIntro>();
        ASSERT_NE(intro, nullptr);
        const float rest = intro->restY;
        f.Step(2);
        EXPECT_GT(intro->dimmer->color.a, 0.0f);
        EXPECT_LT(intro->dimmer->color.a, intro->dimmerAlpha);
        EXPECT_EQ(intro->box->anchoredPosition.y < rest, !reduced);
        EXPECT_FALSE(intro->Settled());
        f.Step(11);  // 13 frames: past 0.2 s
        EXPECT_TRUE(intro->Settled());
        EXPECT_FLOAT_EQ(intro->dimmer->color.a, intro->dimmerAlpha);
        EXPECT_FLOAT_EQ(intro->box->anchoredPosition.y, rest);
    }
}
