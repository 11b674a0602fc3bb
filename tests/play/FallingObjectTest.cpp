#include <gtest/gtest.h>

#include "PlayField.h"
#include "platform/core/CapturingLogSink.h"

using wr::SceneObject;
using wr::Vec2;

namespace {

// The field with a stand-in for the cat: an object tagged "Player" with a trigger box, so the
// enemies' own side of a contact is seen without the player's.
struct Field : PlayField {
    SceneObject* cat = nullptr;
    int despawns = 0;
    Enemy* lastDespawned = nullptr;

    explicit Field(int enemies = 8, int noteItems = 2) {
        enemyPoolSize = enemies;
        noteItemPoolSize = noteItems;
        Build();
        cat = &h.scene().CreateObject("cat");
        cat->SetTag("Player");
        cat->SetPosition({5.0f, -3.0f});
        cat->AddComponent<wr::BoxCollider2D>().SetSize({0.9f, 0.9f});
    }
    Enemy& SpawnEnemy(Vec2 at, float speed) {
        SceneObject* o = pools->SpawnObject("EnemyDrop", at, 0.0f);
        Enemy& e = *o->GetComponent<Enemy>();
        // A reused instance may still hold the listener of its last hand-out, so the list is
        // emptied first; otherwise one landing could count twice.
        e.OnDespawn.RemoveAllListeners();
        e.OnDespawn.AddListener([this](Enemy& which) {
            ++despawns;
            lastDespawned = &which;
        });
        // Equal bounds leave the draw one possible value, so fall distances can be computed.
        e.SetEnemySpeed(speed, speed);
        return e;
    }
    static bool ColliderOn(const Enemy& e) {
        return e.Owner().GetComponent<wr::BoxCollider2D>()->Enabled();
    }
    static std::string AnimatorState(const Enemy& e) {
        return e.Owner().GetComponent<wr::Animator>()->CurrentStateName();
    }
};

}  // namespace

TEST(Enemy, LandsOncePlayingItsSoundAndLandingAndStaysWhereItLanded) {
    Field f;
    Enemy& e = f.SpawnEnemy({0.0f, 0.0f}, 4.0f);
    f.Run(0.25);
    EXPECT_NEAR(e.Owner().Position().y, -1.0f, 0.01f) << "falls at its speed";
    EXPECT_EQ(f.despawns, 0);
    const auto effectsBefore = f.Effects();
    // From y -1 the enemy has 2.3 left to its resting centre at -3.3, about 0.58 s at speed 4, so
    // 1.5 s leaves time to show that the event is not raised twice.
    f.Run(1.5);
    EXPECT_EQ(f.despawns, 1);
    EXPECT_EQ(f.lastDespawned, &e);
    EXPECT_EQ(f.Effects(), effectsBefore + 1);
    EXPECT_EQ(f.effects->Clip(), "Pop sounds 14");
    EXPECT_EQ(Field::AnimatorState(e), "Enemy_Landed");
    EXPECT_EQ(e.Speed(), 0.0f);
    EXPECT_FALSE(Field::ColliderOn(e)) << "no further contacts until handed out again";
    const float landedAt = e.Owner().Position().y;
    // One frame moves the enemy 4/32 = 0.125, so it may stop that far from the exact contact
    // height; the tolerance of 0.15 allows for it.
    EXPECT_NEAR(landedAt, PlayField::kGroundTop + 0.3f, 0.15f);
    f.Run(1.0);
    EXPECT_EQ(e.Owner().Position().y, landedAt);
    EXPECT_EQ(f.despawns, 1);
}

TEST(Enemy, LandingAfterGameOverIsSilentButStillRaisesTheEvent) {
    Field f;
    f.game->isGameOver = true;
    f.SpawnEnemy({0.0f, -2.0f}, 5.0f);
    const auto effectsBefore = f.Effects();
    f.Run(1.0);
    EXPECT_EQ(f.despawns, 1);
    EXPECT_EQ(f.Effects(), effectsBefore);
}

TEST(Enemy, HittingTheLivePlayerStopsItThereAfterGameOverItFallsOn) {
    Field f;
    // The boxes meet when the enemy's centre is 0.45 + 0.3 above the cat's, at y -2.25, which
    // takes 0.15 s at speed 5. Resting on the ground would put it near -3.3, below the limit of
    // -3.1.
    Enemy& hit = f.SpawnEnemy({5.0f, -1.5f}, 5.0f);
    f.Run(0.5);
    EXPECT_EQ(f.despawns, 1);
    EXPECT_EQ(hit.Speed(), 0.0f);
    EXPECT_GT(hit.Owner().Position().y, PlayField::kGroundTop + 0.5f) << "stopped on the cat";

    f.game->isGameOver = true;
    Enemy& passing = f.SpawnEnemy({5.0f, -1.5f}, 5.0f);
    const auto effectsBefore = f.Effects();
    // Six frames take the enemy to about -2.44, already overlapping the cat but well above the
    // ground.
    f.Run(0.2);
    EXPECT_EQ(f.despawns, 1) << "a touch during game over does nothing";
    EXPECT_GT(passing.Speed(), 0.0f);
    f.Run(1.0);
    EXPECT_EQ(f.despawns, 2) << "it lands instead";
    EXPECT_LT(passing.Owner().Position().y, PlayField::kGroundTop + 0.5f);
    EXPECT_EQ(f.Effects(), effectsBefore) << "silently";
}

TEST(Enemy, HandedOutAgainItFallsFreshAtItsNewSpeed) {
    // With a single instance the next spawn has to reuse it, provided it was given back first;
    // otherwise the pool would grow.
    Field f(1, 1);
    Enemy& e = f.SpawnEnemy({0.0f, -2.0f}, 5.0f);
    f.Run(1.0);
    ASSERT_EQ(f.despawns, 1);
    f.pools->DespawnObject("EnemyDrop", &e.Owner(), 0.0f);

    Enemy& again = f.SpawnEnemy({1.0f, 2.0f}, 3.0f);
    ASSERT_EQ(&again, &e) << "the same instance";
    EXPECT_TRUE(Field::ColliderOn(e));
    EXPECT_EQ(Field::AnimatorState(e), "Enemy_Fall");
    EXPECT_EQ(e.Speed(), 3.0f);
    f.Run(0.5);
    EXPECT_NEAR(e.Owner().Position().y, 0.5f, 0.01f);
    f.Run(3.0);
    EXPECT_EQ(f.despawns, 2) << "and lands again";
}

TEST(Enemy, SpeedIsDrawnFromTheInclusiveRange) {
    Field f;
    Enemy& e = f.SpawnEnemy({0.0f, 0.0f}, 1.0f);
    float lowest = 10.0f;
    float highest = 0.0f;
    // Each band of 0.1 at the ends is a fifteenth of the range of 1.5, so with evenly spread draws
    // 2000 tries practically cannot miss either.
    for (int i = 0; i < 2000; ++i) {
        e.SetEnemySpeed(2.0f, 3.5f);
        lowest = std::min(lowest, e.Speed());
        highest = std::max(highest, e.Speed());
    }
    EXPECT_GE(lowest, 2.0f);
    EXPECT_LE(highest, 3.5f);
    EXPECT_LT(lowest, 2.1f);
    EXPECT_GT(highest, 3.4f);
    e.SetEnemySpeed(3.0f, 3.0f);
    EXPECT_EQ(e.Speed(), 3.0f);
}

TEST(Enemy, AListenerStoredWithTheTemplateIsDropped) {
    Field f;
    int stale = 0;
    const wr::ObjectTemplate withListener("Enemy", [&stale](SceneObject& o) {
        PlayField::EnemyTemplate(o);
        o.GetComponent<Enemy>()->OnDespawn.AddListener([&stale](Enemy&) { ++stale; });
    });
    // Instantiate bypasses the pool, so the empty list below comes from instantiation itself and
    // not from a hand-out or from SpawnEnemy.
    SceneObject& o = f.h.scene().Instantiate(withListener, {0.0f, -2.0f});
    Enemy& e = *o.GetComponent<Enemy>();
    EXPECT_EQ(e.OnDespawn.ListenerCount(), 0u);
    e.SetEnemySpeed(5.0f, 5.0f);
    f.Run(1.0);
    EXPECT_EQ(e.Speed(), 0.0f) << "landed";
    EXPECT_EQ(stale, 0);
}

TEST(DropOject, LandsAndLiesThereCatchableUntilCleared) {
    Field f;
    SceneObject* item = f.pools->SpawnObject("NoteItemDrop", Vec2{-2.0f, 0.0f}, 0.0f);
    f.Run(0.5);
    EXPECT_NEAR(item->Position().y, -PlayField::kNoteItemSpeed * 0.5f, 0.01f);
    f.Run(2.0);
    const float restY = item->Position().y;
    EXPECT_NEAR(restY, PlayField::kGroundTop + 0.3f, 0.15f);
    f.Run(2.0);
    EXPECT_EQ(item->Position().y, restY);
    EXPECT_TRUE(item->ActiveSelf());
    // A landed enemy switches its collider off; a note item must keep its own on, or the player
    // could not pick it up from the ground.
    EXPECT_TRUE(item->GetComponent<wr::BoxCollider2D>()->Enabled()) << "still catchable";
}

// A note item handed out again used to keep the speed 0 of its landing and hang above the
// screen, so note mode could never come again.
TEST(DropOject, HandedOutAgainAfterLandingItFallsAtTheTemplatesSpeed) {
    Field f(1, 1);
    SceneObject* item = f.pools->SpawnObject("NoteItemDrop", Vec2{-2.0f, 0.0f}, 0.0f);
    f.Run(2.5);
    ASSERT_EQ(item->GetComponent<DropOject>()->speed, 0.0f) << "landed";
    f.pools->DespawnObject("NoteItemDrop", item, 0.0f);

    SceneObject* again = f.pools->SpawnObject("NoteItemDrop", Vec2{3.0f, 6.0f}, 0.0f);
    ASSERT_EQ(again, item);
    // Nothing in the test restores the speed, so it has to come back with the hand-out itself.
    EXPECT_EQ(item->GetComponent<DropOject>()->speed, PlayField::kNoteItemSpeed);
    f.Run(0.5);
    EXPECT_NEAR(item->Position().y, 6.0f - PlayField::kNoteItemSpeed * 0.5f, 0.01f);
    f.Run(3.0);
    EXPECT_NEAR(item->Position().y, PlayField::kGroundTop + 0.3f, 0.15f) << "down to the ground";
}

TEST(EnemyEvent, CallsListenersInOrderAndSurvivesListenersThatRearmIt) {
    Field f;
    Enemy& e = f.SpawnEnemy({0.0f, 0.0f}, 0.0f);
    EnemyEvent event;
    std::vector<std::string> calls;
    event.AddListener([&](Enemy& which) {
        EXPECT_EQ(&which, &e);
        calls.push_back("first");
        // What a spawner does with a reused instance, here from inside the raise itself.
        event.RemoveAllListeners();
        // Added during the raise, this listener must wait for the next Invoke(); the first raise
        // has to end with only "first" recorded.
        event.AddListener([&](Enemy&) { calls.push_back("re-armed"); });
    });
    event.AddListener([&](Enemy&) { calls.push_back("second"); });
    event.Invoke(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "cleared listeners stop at once";
    EXPECT_EQ(event.ListenerCount(), 1u);
    event.Invoke(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "re-armed"}));
    event.RemoveAllListeners();
    event.Invoke(e);
    EXPECT_EQ(calls.size(), 2u);
}
