#include <gtest/gtest.h>

#include "bot/AutoplayBot.h"
#include "bot/AutoplayStats.h"
#include "support/GameFixture.h"

namespace wr {
namespace {

TEST(AutoplayBotScratch, Stage) {
    MemoryPreferenceStore store;
    GameFixture fx(GameFixture::TutorialDone(store));
    fx.Step(3);
    fx.StartStage();
    AutoplayBot bot(fx.engine(), fx.backend());
    AutoplayStats stats;
    int overs = 0;
    for (int i = 0; i < 30000; ++i) {
        bot.Act();
        fx.Step();
        stats.Observe(fx.engine());
        if (fx.game().isGameOver) {
            ++overs;
            fx.game().RestartGame_Ads();
        }
    }
    std::printf("%s overs %d\n", stats.Json(0, 0).c_str(), overs);
}

}  // namespace
}  // namespace wr
