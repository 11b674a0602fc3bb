/*
 * Plays a stage through the game fixture and follows the floating score and jelly labels by their
 * text and screen position. A label is looked up once and its pointer read again some frames
 * later, so the same label is seen to move. Screen rectangles count y upward here, so a lower y is
 * further down.
 */
#include <gtest/gtest.h>

#include "UiDriver.h"
#include "platform/text/TextLabel.h"
#include "support/GameFixture.h"
#include "ui/FloatingTexts.h"

namespace {
// Takes the first label that is active and has exactly this text, so one that is switched off but
// still in the list does not count.
const wr::TextLabel* Gain(wr::GameFixture& f, const std::string& text) {
    for (const wr::TextLabel* label : f.ui().floatingTexts->labels) {
        if (label->Owner().ActiveInHierarchy() && label->Text() == text) {
            return label;
        }
    }
    return nullptr;
}
}  // namespace

// A score gain pops "+10" under the score and fades; a jelly gain in note mode flies "+1" from
// the judging zone to the jelly counter. Outside note mode a jelly change flies nothing.
TEST(FloatingTexts, ScoreGainsPopAndJellyGainsFlyToTheCounter) {
    wr::MemoryPreferenceStore prefs;
    wr::GameFixture f(wr::GameFixture::TutorialDone(prefs));
    wrtest::UiDriver ui(f.headless());
    f.Step();
    f.StartStage();
    f.game().PlusScore();
    const wr::TextLabel* pop = Gain(f, "+10");
    ASSERT_NE(pop, nullptr);
    const wr::Rect score = ui.RectOf("ScoreText");
    const float startY = pop->ScreenRect().Center().y;
    EXPECT_LT(startY, score.y) << "under the score plate";
    f.Step(20);
    EXPECT_GT(pop->ScreenRect().Center().y, startY) << "it rises";
    EXPECT_LT(pop->color.a, 1.0f);
    f.Step(30);
    EXPECT_EQ(f.ui().floatingTexts->Showing(), 0) << "gone after its 0.7 s";

    f.game().PlusJelly();
    f.Step();
    EXPECT_EQ(Gain(f, "+1"), nullptr) << "no flight outside note mode";

    f.game().SetNoteMode();
    f.Step();
    f.game().PlusJelly();
    // Looked up before any frame passes, so the label has to exist as soon as the jelly is added.
    const wr::TextLabel* fly = Gain(f, "+1");
    ASSERT_NE(fly, nullptr);
    const wr::Rect counter = ui.RectOf("JellyCounter");
    const float before = (fly->ScreenRect().Center() - counter.Center()).Length();
    f.Step(30);
    const float after = (fly->ScreenRect().Center() - counter.Center()).Length();
    EXPECT_LT(after, before * 0.3f) << "most of the way to the counter";
}
