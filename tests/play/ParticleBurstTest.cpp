/*
 * Plays the real game through the fixture until a landing takes a dust burst out of its pool,
 * follows that one burst through its fade and return, then plays on and records how many are out
 * at once. The pool's out count is what reveals the landing, so the burst is looked up straight
 * after the frame that raised it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "play/ParticleBurst.h"
#include "play/PoolManager.h"
#include "support/GameFixture.h"

// Every landing throws dust from the pool: its sparks fly up and out from where the enemy hit,
// fade, and go back; a minute of play never needs more than the pool holds.
TEST(ParticleBurst, ALandingThrowsDustThatFadesAndGoesBackToItsPool) {
    wr::MemoryPreferenceStore prefs;
    wr::GameFixture f(wr::GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    const PoolManager::Pool* dust = PoolManager::Instance()->FindPool("LandBurst");
    ASSERT_NE(dust, nullptr);
    int frames = 0;
    // The limit of 1200 frames turns a landing that does not come into a failed assertion instead
    // of an endless loop.
    for (; frames < 60 * 20 && dust->OutCount() == 0; ++frames) {
        f.Step();
    }
    ASSERT_GT(dust->OutCount(), 0) << "an enemy landed";
    ParticleBurst* burst = nullptr;
    for (ParticleBurst* b : f.engine().GetScene().FindComponents<ParticleBurst>()) {
        if (b->Owner().ActiveInHierarchy() && b->Owner().Name() == "LandBurst") {
            burst = b;
        }
    }
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->count, 6u);
    const wr::Vec2 centre = burst->Owner().Position();
    f.Step(10);
    for (std::size_t i = 0; i < burst->count; ++i) {
        const wr::SpriteRenderer& spark = *burst->sparks[i];
        const wr::Vec2 at = spark.Owner().Position();
        EXPECT_GT(at.y, centre.y) << "dust goes up from the ground";
        EXPECT_LT(spark.color.a, 1.0f);
        EXPECT_GT(spark.color.a, 0.0f);
    }
    // 50 frames after it was found the burst has been switched off, not destroyed, so the pointer
    // still works.
    f.Step(40);
    EXPECT_FALSE(burst->Owner().ActiveInHierarchy()) << "back in its pool";

    int most = 0;
    for (int i = 0; i < 60 * 60 && !f.game().isGameOver; ++i) {
        f.Step();
        most = std::max(most, static_cast<int>(dust->OutCount()));
    }
    EXPECT_LE(most, dust->poolSize);
}
