#include <gtest/gtest.h>

#include <cmath>

#include "CatSteering.h"
#include "play/SpawnLayout.h"

namespace {

using Cat = SpawnLayout::Cat;
using Drop = SpawnLayout::Drop;

// The shapes a wall must work for: the game's own, a narrower and a wider screen, a small cat
// under big enemies and a big cat under small ones.
struct Shape {
    const char* name;
    Cat cat;
    Drop drop;
};

Shape Shapes(int i) {
    Cat cat;
    Drop drop;
    switch (i) {
        case 0:
            return {"the game's", cat, drop};
        case 1:
            cat.minX = -5.5f;
            cat.maxX = 5.5f;
            return {"narrow screen", cat, drop};
        case 2:
            cat.minX = -11.0f;
            cat.maxX = 11.0f;
            return {"wide screen", cat, drop};
        case 3:
            cat.halfWidth = 0.2f;
            drop.halfWidth = 0.6f;
            return {"small cat, big enemies", cat, drop};
        default:
            cat.halfWidth = 0.7f;
            drop.halfWidth = 0.15f;
            return {"big cat, small enemies", cat, drop};
    }
}
constexpr int kShapes = 5;

// True when the cat's centre at x touches an enemy of the wall other than `gap`.
bool Touches(const Shape& s, const SpawnLayout::Wall& wall, float x, std::size_t gap) {
    for (std::size_t i = 0; i < wall.count; ++i) {
        if (i != gap && std::fabs(x - wall.x[i]) < s.cat.halfWidth + s.drop.halfWidth) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(SpawnLayout, AWallLeavesTheCatNoRoomButItsGapAndTheGapIsWhereItSays) {
    for (int i = 0; i < kShapes; ++i) {
        const Shape s = Shapes(i);
        SCOPED_TRACE(s.name);
        const SpawnLayout::Wall wall = SpawnLayout::Across(s.cat, s.drop);
        ASSERT_GE(wall.count, 3u);
        ASSERT_LE(wall.count, SpawnLayout::kMaxWallEnemies);
        EXPECT_FLOAT_EQ(wall.x[0], s.cat.minX);
        EXPECT_FLOAT_EQ(wall.x[wall.count - 1], s.cat.maxX);
        const float room = SpawnLayout::GapHalfRoom(s.cat, s.drop, wall);
        EXPECT_GT(room, 0.05f);
        constexpr int kSamples = 4000;
        const float step = (s.cat.maxX - s.cat.minX) / kSamples;
        // Without a gap there is nowhere to stand.
        for (int k = 0; k <= kSamples; ++k) {
            const float x = s.cat.minX + step * static_cast<float>(k);
            ASSERT_TRUE(Touches(s, wall, x, wall.count)) << "room at " << x;
        }
        // With one, the free places are exactly the room round the missing enemy.
        for (const std::size_t gap : {std::size_t{0}, wall.count / 2, wall.count - 1}) {
            for (int k = 0; k <= kSamples; ++k) {
                const float x = s.cat.minX + step * static_cast<float>(k);
                const bool inRoom = std::fabs(x - wall.x[gap]) < room - 1e-3f;
                const bool outside = std::fabs(x - wall.x[gap]) > room + 1e-3f;
                if (inRoom) {
                    EXPECT_FALSE(Touches(s, wall, x, gap)) << "gap " << gap << " at " << x;
                } else if (outside) {
                    EXPECT_TRUE(Touches(s, wall, x, gap)) << "gap " << gap << " at " << x;
                }
            }
        }
    }
}

// The time allowed to get to a place must be no less than the cat really needs there, played
// frame by frame with the Player's own rule: through the reaction it goes on as it was (held
// that way, so speeding up), then the player steers it there and stops. At the frame lengths
// the game may run at, from standing and from every speed either way, near and far.
TEST(SpawnLayout, TheTimeToStandSomewhereIsNoLessThanTheCatNeedsAfterItsReaction) {
    for (const float dt : {1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 32.0f}) {
        for (const float v0 : {-9.0f, -4.0f, 0.0f, 2.0f, 9.0f}) {
            for (const float target : {-8.8f, -6.0f, -2.0f, -0.5f, 0.0f, 0.4f, 1.5f, 5.0f, 8.8f}) {
                Cat layout;
                layout.velocity = v0;
                RunningCat cat;
                cat.v = v0;
                const int held = v0 > 0.0f ? 1 : v0 < 0.0f ? -1 : 0;
                const float allowed =
                    SpawnLayout::kReactionSeconds + SpawnLayout::SecondsToStandAt(layout, target);
                float t = 0.0f;
                float standingSince = -1.0f;
                while (t < allowed + 2.0f) {
                    const bool reacting = t < SpawnLayout::kReactionSeconds;
                    cat.Step(reacting ? held : SteerTowards(cat.x, cat.v, target, cat.deceleration),
                             dt);
                    t += dt;
                    const bool there =
                        std::fabs(cat.x - target) <= 0.15f && std::fabs(cat.v) < 1.5f;
                    if (!there) {
                        standingSince = -1.0f;
                    } else if (standingSince < 0.0f) {
                        standingSince = t;
                    }
                }
                ASSERT_GE(standingSince, 0.0f)
                    << "never settled: dt " << dt << ", from " << v0 << " to " << target;
                EXPECT_LE(standingSince, allowed)
                    << "dt " << dt << ", from " << v0 << " units/s to " << target;
            }
        }
    }
    Cat standing;
    EXPECT_LT(SpawnLayout::SecondsToStandAt(standing, 3.0f), 0.8f)
        << "not a bound that allows nothing";
    EXPECT_FLOAT_EQ(SpawnLayout::AfterReaction(standing), 0.0f);
    Cat running;
    running.velocity = -9.0f;
    EXPECT_FLOAT_EQ(SpawnLayout::AfterReaction(running), -9.0f * SpawnLayout::kReactionSeconds);
    running.x = -7.0f;
    EXPECT_FLOAT_EQ(SpawnLayout::AfterReaction(running), running.minX) << "held in at the edge";
}

TEST(SpawnLayout, AGapIsReachableOnlyWithTimeForAReactionAndTheRun) {
    Cat cat;
    Drop drop;
    drop.y = 6.0f;
    const SpawnLayout::Wall wall = SpawnLayout::Across(cat, drop);
    const std::size_t near = wall.count / 2;
    cat.x = wall.x[near];
    struct Case {
        float velocity;
        float fallSpeed;
        std::size_t gap;
        bool reachable;
    };
    // 8.26 units to fall: 1.65 s at 5, 0.83 s at 10, 0.55 s at 15 (hardly more than the
    // reaction itself). A cat running at full speed is 4 units on at the end of its reaction.
    const Case cases[] = {
        {0.0f, 5.0f, near, true},       {0.0f, 15.0f, near, true},
        {0.0f, 5.0f, 0, false},         {0.0f, 2.0f, 0, true},
        {0.0f, 10.0f, near + 4, false}, {0.0f, 5.0f, near + 4, true},
        {9.0f, 5.0f, near, true},       {9.0f, 5.0f, 0, false},
        {-9.0f, 5.0f, near - 3, true},  {-9.0f, 5.0f, wall.count - 1, false},
        {9.0f, 10.0f, near + 3, false},
    };
    for (const Case& c : cases) {
        cat.velocity = c.velocity;
        drop.fallSpeed = c.fallSpeed;
        EXPECT_EQ(SpawnLayout::GapReachable(cat, drop, wall, c.gap), c.reachable)
            << "gap " << c.gap << " (" << wall.x[c.gap] << ") at " << c.fallSpeed
            << " units/s, the cat at " << cat.x << " running " << c.velocity;
    }
    EXPECT_FALSE(SpawnLayout::GapReachable(cat, drop, wall, wall.count)) << "no such enemy";
}

TEST(SpawnLayout, AnEnemyOnTheCatsWayOrFallingIntoTheGapBeforeTheWallPassesClosesIt) {
    Cat cat;
    Drop wallDrop;
    wallDrop.fallSpeed = 6.0f;  // at the cat from 1.38 s to 1.57 s
    const SpawnLayout::Wall wall = SpawnLayout::Across(cat, wallDrop);
    const std::size_t gap = wall.count / 2 + 3;  // 4.74, right of the cat at 0.68
    cat.x = wall.x[wall.count / 2];
    struct Case {
        const char* name;
        float velocity;  // the cat's
        float x;
        float y;
        float fallSpeed;
        bool blocks;
    };
    const Case cases[] = {
        {"above the gap at the wall's pace", 0.0f, 4.74f, 6.5f, 6.0f, true},
        {"just beside the room", 0.0f, 5.9f, 6.0f, 6.0f, true},
        {"two enemies beyond the gap", 0.0f, 7.6f, 6.0f, 6.0f, false},
        {"on the way, soon", 0.0f, 2.5f, 0.0f, 6.0f, true},
        {"over the cat, soon", 0.0f, 0.68f, 0.0f, 6.0f, true},
        {"behind the cat, away from the gap", 0.0f, -1.5f, 0.0f, 6.0f, false},
        {"behind, where the cat runs through its reaction", -9.0f, -1.5f, 0.0f, 6.0f, true},
        {"already below the cat", 0.0f, 2.5f, -3.8f, 6.0f, false},
        {"far behind the wall", 0.0f, 4.74f, 6.0f, 2.0f, false},
        {"slower but there before the wall has passed", 0.0f, 4.74f, 3.0f, 4.0f, true},
        {"landed (no speed)", 0.0f, 4.74f, -3.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        cat.velocity = c.velocity;
        Drop other;
        other.x = c.x;
        other.y = c.y;
        other.fallSpeed = c.fallSpeed;
        EXPECT_EQ(SpawnLayout::GapBlockedBy(cat, wallDrop, wall, gap, other), c.blocks) << c.name;
    }
}

TEST(SpawnLayout, TheTwoColumnsOfADoubleDropLeaveTheCatRoomBetween) {
    for (int i = 0; i < kShapes; ++i) {
        const Shape s = Shapes(i);
        const float apart = SpawnLayout::DoubleSeparation(s.cat, s.drop);
        // Standing midway the cat touches neither.
        EXPECT_GE(apart * 0.5f - (s.cat.halfWidth + s.drop.halfWidth), 0.1f) << s.name;
    }
}
