#include <gtest/gtest.h>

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
