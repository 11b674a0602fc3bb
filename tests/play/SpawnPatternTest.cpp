#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "CatSteering.h"
#include "PlayField.h"
#include "platform/core/Random.h"
#include "play/SpawnLayout.h"

using Mode = GameManager::InGameMode;
using wr::KeyCode;
using wr::SceneObject;

namespace {

// The field with the cat and the spawner on a stage of one pattern.
struct PatternField : PlayField {
    EnemyManager* spawner = nullptr;
    Player* cat = nullptr;
    double startedAt = 0.0;
    int held = 0;

    PatternField(std::uint64_t seed, float catX, float spawnSpeed, float speedMin, float speedMax,
                 const char* patterns) {
        enemyPoolSize = 40;
        cat = &AddPlayer(catX);
        spawner = &AddSpawner();
        Build();
        h.engine().GetRandom().Reseed(seed);
        PlayTestStage(spawnSpeed, 1000.0f, speedMin, speedMax, patterns);
        game->inGameMode = Mode::START_TRIGGER;
        Step();
        startedAt = Now();
    }
    double Clock() { return Now() - startedAt; }
    float X() const { return cat->Owner().Position().x; }
    void Steer(int way) {
        if (way == held) {
            return;
        }
        if (held != 0) {
            h.backend().ReleaseKey(held > 0 ? KeyCode::D : KeyCode::A);
        }
        if (way != 0) {
            h.backend().PressKey(way > 0 ? KeyCode::D : KeyCode::A);
        }
        held = way;
    }
    // The enemies out whose spawn was this frame: they are still at the spawn height.
    std::vector<SceneObject*> JustSpawned() {
        std::vector<SceneObject*> fresh;
        for (SceneObject* e : Out("EnemyDrop")) {
            if (e->Position().y > 5.9f) {
                fresh.push_back(e);
            }
        }
        return fresh;
    }
};

// A stage's slowest and fastest fall in the shipped table.
struct Speeds {
    int stage;
    float min;
    float max;
};

Speeds ShippedSpeeds(int stage) {
    // A field of its own, only to read the table the game ships.
    PlayField field;
    field.Build();
    const StageData* data = StageDataManager::Instance()->GetStageData(stage);
    return {stage, data->enemySpeedMin, data->enemySpeedMax};
}

}  // namespace

// Walls at the speeds of early, middle and the last stages, over many seeds, with the cat
// anywhere and running either way (or pinned at an edge) when the wall appears. The player
// goes on as before through the reaction the layout allows for, a frame more, then steers to
// the gap with the cat's own rules and stops there: no wall may touch it.
TEST(SpawnPatterns, EveryWallLeavesAGapTheCatReachesInTimeFromWhereverItRuns) {
    for (const int stage : {8, 15, 25, 40}) {
        const Speeds speeds = ShippedSpeeds(stage);
        int walls = 0;
        int runningWalls = 0;
        constexpr int kSeeds = 40;
        for (int seed = 0; seed < kSeeds; ++seed) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << ", seed " << seed);
            wr::Random own(static_cast<std::uint64_t>(seed) * 977u +
                           static_cast<std::uint64_t>(stage));
            PatternField f(static_cast<std::uint64_t>(seed) + 1000u * stage, own.Range(-8.0f, 8.0f),
                           1.0f, speeds.min, speeds.max, "wall");
            const int way = own.Range(0, 3) - 1;
            const double startRunning = own.Range(0.0f, 1.0f);
            // Until the first step, at 1 s.
            std::vector<SceneObject*> wall;
            while (f.Clock() < 1.2 && wall.empty()) {
                if (f.Clock() >= startRunning) {
                    f.Steer(way);
                }
                f.Step();
                wall = f.JustSpawned();
            }
            ASSERT_FALSE(wall.empty()) << "the step spawned nothing";
            if (wall.size() == 1) {
                continue;  // no fair gap from there: the step was a single
            }
            ++walls;
            const float velocity = f.cat->Velocity().x;
            runningWalls += std::fabs(velocity) > 4.0f ? 1 : 0;
            std::vector<float> xs;
            for (const SceneObject* e : wall) {
                xs.push_back(e->Position().x);
            }
            std::sort(xs.begin(), xs.end());
            // The gap: the widest space between neighbours, or an end of the cat's range.
            const float minX = f.cat->ScreenLeft() + Player::playerHalfSize;
            const float maxX = f.cat->ScreenRight() - Player::playerHalfSize;
            const float spacing = (xs.back() - xs.front()) / static_cast<float>(xs.size());
            float gap = xs.front() > minX + 0.5f * spacing  ? minX
                        : xs.back() < maxX - 0.5f * spacing ? maxX
                                                            : 0.0f;
            float widest = 0.0f;
            for (std::size_t i = 1; i < xs.size(); ++i) {
                if (xs[i] - xs[i - 1] > widest) {
                    widest = xs[i] - xs[i - 1];
                    if (widest > 1.5f * spacing) {
                        gap = 0.5f * (xs[i] + xs[i - 1]);
                    }
                }
            }
            ASSERT_GE(wall.size(), 10u);
            const double seen = f.Clock();
            // The reaction, rounded up to whole frames, and one frame more.
            while (f.Clock() < seen + SpawnLayout::kReactionSeconds + 1.0 / 32.0) {
                f.Step();
            }
            while (!f.game->isGameOver && std::any_of(wall.begin(), wall.end(), [](SceneObject* e) {
                return e->ActiveSelf() && e->Position().y > -3.0f;
            })) {
                f.Steer(SteerTowards(f.X(), f.cat->Velocity().x, gap, f.cat->groundDeceleration));
                f.Step();
            }
            EXPECT_FALSE(f.game->isGameOver) << "the cat was at " << f.X() << " running "
                                             << velocity << " for the gap at " << gap;
        }
        // Walls did come: a test where every step fell back to a single would prove nothing.
        EXPECT_GE(walls, kSeeds / 2) << "stage " << stage;
        EXPECT_GT(runningWalls, 0) << "stage " << stage << ": none came to a running cat";
    }
}

TEST(SpawnPatterns, ADoubleDropFallsInTwoColumnsTheCatFitsBetweenBothOnTheScreen) {
    for (int seed = 0; seed < 30; ++seed) {
        wr::Random own(static_cast<std::uint64_t>(seed));
        const float catX = seed < 5 ? -8.5f : seed < 10 ? 8.5f : own.Range(-8.0f, 8.0f);
        PatternField f(static_cast<std::uint64_t>(seed), catX, 0.5f, 3.0f, 4.0f, "double");
        // The cat stands still and would be hit; this test is about where the drops fall.
        f.cat->Owner().GetComponent<wr::BoxCollider2D>()->SetEnabled(false);
        const float least = SpawnLayout::DoubleSeparation({}, {});
        int steps = 0;
        while (f.Clock() < 5.0) {
            f.Step();
            const std::vector<SceneObject*> fresh = f.JustSpawned();
            if (fresh.empty()) {
                continue;
            }
            ++steps;
            ASSERT_EQ(fresh.size(), 2u) << "seed " << seed << " at " << f.Clock();
            const float a = fresh[0]->Position().x;
            const float b = fresh[1]->Position().x;
            EXPECT_GE(std::fabs(a - b), least) << "seed " << seed;
            for (const float x : {a, b}) {
                EXPECT_GE(x, f.spawner->ScreenWidthMinPos());
                EXPECT_LE(x, f.spawner->ScreenWidthMaxPos());
            }
            while (!f.JustSpawned().empty()) {
                f.Step();
            }
        }
        EXPECT_GE(steps, 8) << "seed " << seed;
    }
}

// When each pattern's enemies come, and how fast the late one falls. Burst spacing shrinks so
// that a burst ends within a short step; the steps themselves keep the stage's interval.
TEST(SpawnPatterns, BurstsAndLateOnesComeWhenTheyShouldAndTheStepsKeepTheirInterval) {
    struct Case {
        const char* pattern;
        float spawnSpeed;
        std::vector<double> spawns;  // seconds after the stage start, first two steps
        float fallSpeed;             // 0: within the stage's [3, 4]
    };
    const Case cases[] = {
        {"single", 1.0f, {1.0, 2.0}, 0.0f},
        {"burst", 1.0f, {1.0, 1.25, 1.5, 2.0, 2.25, 2.5}, 0.0f},
        {"burst",
         0.5f,
         {0.5, 0.5 + 0.5 / 3, 0.5 + 1.0 / 3, 1.0, 1.0 + 0.5 / 3, 1.0 + 1.0 / 3},
         0.0f},
        {"late", 1.0f, {1.5, 2.5}, 4.0f * EnemyManager::kLateSpeedFactor},
        {"late", 0.5f, {0.75, 1.25}, 4.0f * EnemyManager::kLateSpeedFactor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " every " << c.spawnSpeed << " s");
        PatternField f(5, 0.0f, c.spawnSpeed, 3.0f, 4.0f, c.pattern);
        std::vector<double> spawns;
        unsigned seen = 0;
        while (spawns.size() < c.spawns.size() && f.Clock() < 4.0) {
            f.Step();
            for (unsigned n = f.HandOuts("EnemyDrop"); seen < n; ++seen) {
                spawns.push_back(f.Clock());
                const Enemy* enemy = f.JustSpawned().back()->GetComponent<Enemy>();
                if (c.fallSpeed > 0.0f) {
                    EXPECT_FLOAT_EQ(enemy->Speed(), c.fallSpeed);
                } else {
                    EXPECT_GE(enemy->Speed(), 3.0f);
                    EXPECT_LE(enemy->Speed(), 4.0f);
                }
            }
        }
        ASSERT_EQ(spawns.size(), c.spawns.size());
        for (std::size_t i = 0; i < spawns.size(); ++i) {
            // Seen on the first frame at or after the time: within one frame of 1/32 s.
            EXPECT_NEAR(spawns[i], c.spawns[i] + 1.0 / 64.0, 1.0 / 64.0 + 1e-6) << "enemy " << i;
        }
    }
}

// A revive clears the field: what is left of a burst must not fall on the revived cat.
TEST(SpawnPatterns, ARevivedRunGetsNoneOfTheBurstThatWasOnItsWay) {
    PatternField f(3, 0.0f, 1.0f, 3.0f, 4.0f, "burst");
    while (f.Clock() < 1.1) {
        f.Step();
    }
    ASSERT_EQ(f.HandOuts("EnemyDrop"), 1u);
    f.game->SetGameOver();
    f.Step();
    f.game->RestartGame_Ads();
    while (f.Clock() < 1.9) {
        f.Step();
    }
    EXPECT_EQ(f.HandOuts("EnemyDrop"), 1u) << "nothing at 1.25 and 1.5 s";
    while (f.Clock() < 2.55) {
        f.Step();
    }
    EXPECT_EQ(f.HandOuts("EnemyDrop"), 4u) << "the next step's burst comes whole";
}
