#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "bot/DodgePlanner.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

DodgePlanner::Cat CatAt(float x, float velocity = 0.0f) {
    DodgePlanner::Cat cat;
    cat.x = x;
    cat.velocity = velocity;
    cat.halfWidth = 0.44f;
    cat.bottom = -3.44f;
    cat.top = -2.56f;
    cat.minX = -8.81f;
    cat.maxX = 8.81f;
    return cat;
}

TEST(DodgePlanner, StepsAsideFromWhatFallsOnItAndWalksToItsGoal) {
    const float ground = -3.6f;
    struct Case {
        const char* name;
        DodgePlanner::Cat cat;
        std::vector<DodgePlanner::Enemy> enemies;
        float goal;
        int expected;
    };
    const Case cases[] = {
        {"nothing falling, at the goal", CatAt(0.0f), {}, 0.0f, 0},
        {"goal to the right", CatAt(0.0f), {}, 4.0f, 1},
        // A note item lying at the very edge: the edge costs nothing when the goal is there.
        {"goal at the left edge", CatAt(-7.54f), {}, -8.8f, -1},
        {"enemy just right of the cat", CatAt(0.0f), {{0.3f, -1.0f, 0.3f, 0.3f, 4.0f}}, 0.0f, -1},
        {"enemy just left of the cat", CatAt(0.0f), {{-0.3f, -1.0f, 0.3f, 0.3f, 4.0f}}, 0.0f, 1},
        // Against the left edge the only way out is right, whatever the goal says.
        {"cornered at the left edge", CatAt(-8.81f), {{-8.6f, -1.2f, 0.3f, 0.3f, 4.0f}}, -8.8f, 1},
        // Landed enemies are harmless.
        {"landed enemy", CatAt(0.0f), {{0.0f, -3.35f, 0.3f, 0.3f, 0.0f}}, 0.0f, 0},
    };
    const DodgePlanner planner;
    for (const Case& c : cases) {
        EXPECT_EQ(planner.Choose(c.cat, c.enemies, ground, c.goal, kDt), c.expected) << c.name;
    }
    // With time standing still nothing moves and nothing is chosen.
    EXPECT_EQ(planner.Choose(CatAt(0.0f), {{0.0f, 0.0f, 0.3f, 0.3f, 4.0f}}, ground, 5.0f, 0.0f), 0);
}

}  // namespace

namespace {

// The choice as the plainest planner makes it: every plan played frame by frame against every
// enemy. The planner shares the held frames between plans, finds each enemy's frames in the
// cat's band once, stops walking a cat that stands and leaves out plans that cannot win; it must
// choose exactly as this does, the way and how long it is held. {way, hold frames}.
std::pair<int, int> PlainChoice(const DodgePlanner::Cat& cat,
                                const std::vector<DodgePlanner::Enemy>& enemies, float groundTop,
                                float goalX, float dt) {
    constexpr int kHorizon = DodgePlanner::kHorizon;
    std::vector<std::pair<int, int>> plans = {{0, 0}};
    for (const int hold : {2, 4, 7, 10, 14, 19, 25, 32, 42, 55, kHorizon}) {
        plans.push_back({-1, hold});
        plans.push_back({1, hold});
    }
    const bool goalAtEdge = goalX < cat.minX + 1.2f || goalX > cat.maxX - 1.2f;
    float bestCost = 0.0f;
    std::pair<int, int> best{0, 0};
    bool first = true;
    for (const auto& [direction, holdFrames] : plans) {
        float x = cat.x;
        float v = cat.velocity;
        int touch = kHorizon + 1;
        for (int frame = 1; frame <= kHorizon && touch > kHorizon; ++frame) {
            const int h = frame <= holdFrames ? direction : 0;
            const float target = static_cast<float>(h) * cat.speed;
            const float step = (h != 0 ? cat.acceleration : cat.deceleration) * dt;
            v = v < target ? std::min(v + step, target) : std::max(v - step, target);
            x = std::clamp(x + v * dt, cat.minX, cat.maxX);
            const float t = static_cast<float>(frame) * dt;
            for (const DodgePlanner::Enemy& e : enemies) {
                const float y = e.y - e.fallSpeed * t;
                if (y - e.halfHeight <= groundTop) {
                    continue;
                }
                if (std::fabs(x - e.x) < cat.halfWidth + e.halfWidth + DodgePlanner::kMarginX &&
                    y - e.halfHeight < cat.top + DodgePlanner::kMarginY &&
                    y + e.halfHeight > cat.bottom - DodgePlanner::kMarginY) {
                    touch = frame;
                    break;
                }
            }
        }
        float cost = std::fabs(x - goalX);
        if (!goalAtEdge && (x < cat.minX + 1.2f || x > cat.maxX - 1.2f)) {
            cost += 1.5f;
        }
        if (touch <= kHorizon) {
            cost += 1000.0f * static_cast<float>(kHorizon + 1 - touch);
        }
        if (first || cost < bestCost) {
            bestCost = cost;
            best = {holdFrames > 0 ? direction : 0, holdFrames};
            first = false;
        }
    }
    return best;
}

}  // namespace

TEST(DodgePlanner, ChoosesExactlyAsPlayingEveryPlanAgainstEveryEnemyWould) {
    const DodgePlanner planner;
    std::mt19937 random(12345);
    const auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    const float ground = -3.6f;
    int moves = 0;
    for (int round = 0; round < 3000; ++round) {
        DodgePlanner::Cat cat = CatAt(uniform(-8.81f, 8.81f), uniform(-9.0f, 9.0f));
        if (round % 7 == 0) {
            cat.x = round % 2 == 0 ? cat.minX : cat.maxX;  // against an edge
        }
        if (round % 5 == 0) {
            cat.velocity = 0.0f;  // standing already
        }
        std::vector<DodgePlanner::Enemy> enemies;
        const int count = static_cast<int>(uniform(0.0f, 14.0f));
        for (int i = 0; i < count; ++i) {
            enemies.push_back({uniform(-9.0f, 9.0f), uniform(-3.8f, 6.0f), 0.3f, 0.3f,
                               round % 11 == 0 ? 0.0f : uniform(1.0f, 12.0f)});
        }
        const float goal = round % 3 == 0 ? 0.0f : uniform(-8.8f, 8.8f);
        const float dt = round % 13 == 0 ? 1.0f / 30.0f : kDt;
        const auto [expected, expectedHold] = PlainChoice(cat, enemies, ground, goal, dt);
        int hold = -1;
        ASSERT_EQ(planner.Choose(cat, enemies, ground, goal, dt, &hold), expected)
            << "round " << round << ", " << count << " enemies";
        ASSERT_EQ(hold, expectedHold) << "round " << round << ", " << count << " enemies";
        moves += expected != 0 ? 1 : 0;
    }
    EXPECT_GT(moves, 300) << "the cases make the planner move, not only stand";
}
