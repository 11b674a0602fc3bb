#include <gtest/gtest.h>

#include "support/GameFixture.h"

using wr::GameFixture;

// In stage play most of the scene is idle pooled instances (notes, effects, enemies waiting to
// fall): none of them may be visited per frame.
TEST(UpdateListGame, IdlePooledInstancesCostNothingPerFrame) {
    wr::MemoryPreferenceStore prefs;
    GameFixture f(GameFixture::TutorialDone(prefs));
    f.Step();
    f.StartStage();
    f.Step(300);
    const wr::Scene& scene = f.engine().GetScene();
    std::size_t components = 0;
    std::size_t live = 0;
    for (const auto& object : scene.Objects()) {
        for (const auto& c : object->Components()) {
            ++components;
            live += c->IsActiveAndEnabled() ? 1 : 0;
        }
    }
    EXPECT_GT(components, 200u) << "the pools hold their instances";
    EXPECT_LE(scene.UpdateListSize(), live) << "only live components are listed";
    EXPECT_LT(scene.UpdateListSize(), 30u) << "the managers, the cat and what is falling";
    EXPECT_LT(scene.FixedUpdateListSize(), 10u);
}
