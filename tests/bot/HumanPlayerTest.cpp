#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bot/HumanPlayer.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace wr {
namespace {

constexpr float kDt = 1.0f / 60.0f;

HumanPlayer::Limits Exact(float reaction, float decisions) {
    HumanPlayer::Limits limits;
    limits.reactionSeconds = reaction;
    limits.decisionsPerSecond = decisions;
    limits.holdError = 0.0f;
    limits.slipShare = 0.0f;
    limits.jitterSeconds = 0.0f;
    return limits;
}

// The frame (from 1) at which the hands first give `direction`, 0 for never in `frames`.
int FirstFrameSteering(HumanPlayer& human, int wanted, int direction, int frames) {
    for (int f = 1; f <= frames; ++f) {
        if (human.Steer(wanted, 10.0f, kDt) == direction) {
            return f;
        }
    }
    return 0;
}

TEST(HumanPlayer, ActsAReactionTimeAfterTheSceneAskedAndNotBetweenDecisions) {
    // A decision reaches the keys 250 ms (15 frames) after the frame it was taken in.
    HumanPlayer quick(Exact(0.25f, 60.0f), 1);
    EXPECT_EQ(FirstFrameSteering(quick, 1, 1, 60), 16);

    // At four decisions a second, each asking for a way held less than a frame, the keys are
    // down only in the frames of decisions: 40 in ten seconds, each 0.75 to 1.25 periods after
    // the last.
    HumanPlayer slow(Exact(0.0f, 4.0f), 1);
    int decisions = 0;
    int sinceLast = 0;
    int shortestGap = 1000;
    for (int f = 0; f < 600; ++f) {
        ++sinceLast;
        if (slow.Steer(1, kDt * 0.5f, kDt) != 0) {
            ++decisions;
            if (decisions > 1) {
                shortestGap = std::min(shortestGap, sinceLast);
            }
            sinceLast = 0;
        }
    }
    EXPECT_GE(decisions, 32);
    EXPECT_LE(decisions, 54);
    EXPECT_GE(shortestGap, 11);

    // A way held for a plan's length is let go after it.
    HumanPlayer brief(Exact(0.0f, 60.0f), 1);
    EXPECT_EQ(brief.Steer(1, 0.05f, kDt), 1);
    for (int f = 0; f < 10; ++f) {
        brief.Steer(0, 0.0f, kDt);
    }
    EXPECT_EQ(brief.Steer(0, 0.0f, kDt), 0);
}

// The bot plans only for frames that decide: a player told anything at all in the frames between
// steers exactly as one told the truth every frame, and about as many frames decide as the rate
// says.
TEST(HumanPlayer, ReadsWhatTheSceneAsksOnlyInTheFramesItSaysItDecides) {
    HumanPlayer::Limits limits;  // with hold errors and slips, as the balancing runs play
    limits.slipShare = 0.05f;
    HumanPlayer told(limits, 3);
    HumanPlayer misled(limits, 3);
    int deciding = 0;
    for (int f = 0; f < 3600; ++f) {
        const int wanted = (f / 7) % 3 - 1;
        const float hold = static_cast<float>(f % 11) * kDt;
        const bool decides = misled.Deciding(kDt);
        deciding += decides ? 1 : 0;
        ASSERT_EQ(told.Steer(wanted, hold, kDt),
                  decides ? misled.Steer(wanted, hold, kDt) : misled.Steer(-wanted, 3.0f, kDt))
            << "frame " << f;
    }
    // Six decisions a second for a minute.
    EXPECT_GE(deciding, 300);
    EXPECT_LE(deciding, 420);
}

TEST(HumanPlayer, ForeseesTheCatMovedByTheDecisionsOnTheirWay) {
    HumanPlayer human(Exact(0.25f, 60.0f), 1);
    DodgePlanner::Cat cat;
    cat.x = 0.0f;
    human.Steer(1, 10.0f, kDt);  // on its way: right, from 250 ms on
    const DodgePlanner::Cat ahead = human.Foresee(cat, kDt);
    EXPECT_NEAR(ahead.x, 0.0f, 0.05f) << "the decision reaches the keys only at the end";
    for (int f = 0; f < 15; ++f) {
        human.Steer(1, 10.0f, kDt);
    }
    EXPECT_GT(human.Foresee(cat, kDt).x, 1.0f) << "right held through the whole reaction";
}

TEST(HumanPlayer, PressesNotesAtTheirCrossingWithAGaussianErrorFromTheSeed) {
    // Without error a note 0.5 s from its line is pressed in the frame that reaches 0.5 s.
    HumanPlayer exact(Exact(0.25f, 6.0f), 7);
    exact.Aim(1, -1, 0.5f);
    int pressedAt = 0;
    for (int f = 1; f <= 60 && pressedAt == 0; ++f) {
        exact.Aim(1, -1, 0.5f - static_cast<float>(f) * kDt);  // seen again: keeps its aim
        if (exact.Press(kDt) == -1) {
            pressedAt = f;
        }
    }
    EXPECT_EQ(pressedAt, 30);

    // The errors of many notes: centred on the crossing, spread by the jitter.
    HumanPlayer::Limits limits = Exact(0.25f, 6.0f);
    limits.jitterSeconds = 0.04f;
    HumanPlayer human(limits, 7);
    double sum = 0.0;
    double squares = 0.0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        const double e = human.Gaussian() * limits.jitterSeconds;
        sum += e;
        squares += e * e;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 0.0, 0.004);
    EXPECT_NEAR(std::sqrt(squares / n - mean * mean), 0.04, 0.004);

    HumanPlayer again(limits, 7);
    HumanPlayer other(limits, 8);
    HumanPlayer same(limits, 7);
    EXPECT_EQ(again.Gaussian(), same.Gaussian());
    EXPECT_NE(again.Gaussian(), other.Gaussian());
}

// Stage play through the binary, as the balancing runs play it.
std::map<std::string, int> SummaryFields(const std::string& out) {
    std::map<std::string, int> fields;
    const std::size_t at = out.find("{\"frames\":");
    if (at == std::string::npos) {
        return fields;
    }
    const std::string line = out.substr(at, out.find('\n', at) - at);
    std::size_t i = 1;
    while (i < line.size()) {
        const std::size_t keyEnd = line.find('"', i + 1);
        const std::size_t valueEnd = line.find_first_of(",}", keyEnd);
        if (keyEnd == std::string::npos || valueEnd == std::string::npos) {
            break;
        }
        const std::string value = line.substr(keyEnd + 2, valueEnd - keyEnd - 2);
        fields[line.substr(i + 1, keyEnd - i - 1)] =
            value == "true" ? 1 : (value == "false" ? 0 : std::atoi(value.c_str()));
        i = valueEnd + 1;
    }
    return fields;
}

std::string Line(const std::string& out) {
    const std::size_t at = out.find("{\"frames\":");
    return at == std::string::npos ? "" : out.substr(at, out.find(",\"wallSeconds\"", at) - at);
}

TEST(HumanPlayer, IsHitSometimesWhereThePerfectBotIsNotAndASeedRepeatsItsRun) {
    ScratchFolder scratch;
    // About five minutes of play from the menu, tutorial included.
    const std::string frames = " --frames 18000";
    int humanGameOvers = 0;
    int humanClearedStageOne = 0;
    std::vector<std::string> humanRuns;
    const int seeds = 8;
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::string s = std::to_string(seed);
        const std::string prefs = " --prefs '" + (scratch.Path() / ("p" + s)).string() + "'";
        const std::string human = (scratch.Path() / ("h" + s)).string();
        const BinaryResult perfect = RunGameBinary("--autoplay --seed " + s + frames + prefs);
        ASSERT_EQ(perfect.status, 0) << perfect.out;
        EXPECT_EQ(SummaryFields(perfect.out)["gameOvers"], 0) << perfect.out;

        const BinaryResult played =
            RunGameBinary("--autoplay --skill human --reaction 250 --seed " + s + frames +
                          " --prefs '" + human + "'");
        ASSERT_EQ(played.status, 0) << played.out;
        const auto summary = SummaryFields(played.out);
        ASSERT_TRUE(summary.count("gameOvers")) << played.out;
        humanGameOvers += summary.at("gameOvers");
        humanClearedStageOne += summary.at("maxStage") >= 2 ? 1 : 0;
        humanRuns.push_back(Line(played.out));
    }
    EXPECT_GT(humanGameOvers, 0);
    EXPECT_GE(humanClearedStageOne, seeds - 1);

    // The same seed from the same start plays the same run; another seed another one.
    const std::string fresh = " --prefs '" + (scratch.Path() / "again").string() + "'";
    const BinaryResult again = RunGameBinary("--autoplay --skill human --seed 1" + frames + fresh);
    EXPECT_EQ(Line(again.out), humanRuns[0]);
    EXPECT_NE(humanRuns[0], humanRuns[1]);
}

}  // namespace
}  // namespace wr
