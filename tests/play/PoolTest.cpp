/*
 * Checks how the pool manager makes its instances, hands them out, takes them back at once or
 * after a delay, and reports bad names and bad data. Pools sets up an engine with frames of 0.05 s
 * and one pool, "Spark", whose instances record where they were switched on. A hand-out looks for
 * a free slot from a cursor onwards, so many expectations depend on the exact order of the spawns
 * and despawns before them. Instances are identified by their slot in listPool, which holds
 * handles rather than pointers.
 */
#include <gtest/gtest.h>

#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "play/PoolManager.h"

using wr::LogLevel;
using wr::SceneObject;
using wr::Vec2;

namespace {

// Writes down where its object stood when it was switched on.
struct EnableProbe : wr::Component {
    // A place no test spawns at, so a probe that was not switched on cannot pass for a placed one.
    Vec2 seenAt{-99.0f, -99.0f};
    int enables = 0;
    void OnEnable() override {
        seenAt = Owner().Position();
        ++enables;
    }
};

struct Pools {
    wr::HeadlessEngine h;
    // Bound through h, so h has to be declared first: members are initialised in the order of
    // declaration.
    PoolManager& manager = h.scene().CreateObject("PoolManager").AddComponent<PoolManager>();

    explicit Pools(int size = 3) {
        h.backend().frameSeconds = 0.05;
        manager.pools = {{"Spark",
                          {"Spark",
                           [](SceneObject& o) {
                               o.SetTag("spark");
                               o.AddComponent<EnableProbe>();
                           }},
                          size}};
        manager.CreatePool();
    }
    const PoolManager::Pool& pool() { return *manager.FindPool("Spark"); }
    // Searches the whole list, so it finds idle instances too; the pool's own SlotOf() gives a
    // negative value for those and a slot only for instances that are out.
    int SlotOf(SceneObject* o) {
        const auto& list = pool().listPool;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == o->Id()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    SceneObject* Spawn() { return manager.SpawnObject("Spark", Vec2{1.0f, 2.0f}, 0.0f); }
    // Idle means all three at once: switched off, put back under the manager, and not counted as
    // out. Checking one alone would miss a return done by halves.
    bool Idle(SceneObject* o) {
        return !o->ActiveSelf() && o->Parent() == &manager.Owner() && pool().SlotOf(*o) < 0;
    }
};

}  // namespace

TEST(Pool, MakesEveryInstanceUpFrontAsIdleChildrenOfThePoolManager) {
    Pools p;
    ASSERT_EQ(p.pool().listPool.size(), 3u);
    for (const wr::Handle id : p.pool().listPool) {
        SceneObject* o = p.h.scene().FindById(id);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(p.Idle(o));
        EXPECT_EQ(o->Tag(), "spark");
    }
    EXPECT_EQ(p.pool().OutCount(), 0);
}

TEST(Pool, HandsOutSlotsInTurnAndGrowsByOneWhenAllAreOut) {
    Pools p;
    const int objectsBefore = p.h.scene().ObjectCount();
    EXPECT_EQ(p.SlotOf(p.Spawn()), 0);
    EXPECT_EQ(p.SlotOf(p.Spawn()), 1);
    EXPECT_EQ(p.SlotOf(p.Spawn()), 2);
    EXPECT_EQ(p.h.scene().ObjectCount(), objectsBefore) << "spawning makes no objects";

    wr::CapturingLogSink log;
    SceneObject* fourth = p.Spawn();
    EXPECT_EQ(p.SlotOf(fourth), 3);
    EXPECT_EQ(p.pool().poolSize, 4);
    EXPECT_EQ(p.pool().listPool.size(), 4u);
    EXPECT_EQ(p.h.scene().ObjectCount(), objectsBefore + 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "Spark:PoolSize Extend");
    EXPECT_EQ(p.pool().SlotOf(*fourth), 3);
    EXPECT_EQ(p.pool().currentPoolIndex, 0) << "the cursor wraps past the new last slot";
}

TEST(Pool, ASpawnTakesTheFirstFreeSlotAtOrAfterTheCursor) {
    Pools p;
    SceneObject* a = p.Spawn();
    SceneObject* b = p.Spawn();
    p.Spawn();
    // All three slots are out and the cursor has wrapped to 0. Freeing slot 1 makes the next spawn
    // pass over slot 0, take slot 1 and leave the cursor at 2.
    p.manager.DespawnObject("Spark", b, 0.0f);
    EXPECT_EQ(p.pool().currentPoolIndex, 0);
    wr::CapturingLogSink log;
    EXPECT_EQ(p.Spawn(), b) << "slot 0 is busy, slot 1 is free again";
    EXPECT_EQ(log.Lines().size(), 0u) << "no growth while a slot is free";

    p.manager.DespawnObject("Spark", a, 0.0f);
    EXPECT_EQ(p.Spawn(), a) << "from cursor 2, the search wraps to slot 0";
    EXPECT_EQ(p.pool().poolSize, 3);
}

TEST(Pool, PlacesTheInstanceBeforeSwitchingItOnAndTakesItBack) {
    Pools p;
    SceneObject* o = p.manager.SpawnObject("Spark", Vec2{3.0f, -1.5f}, 30.0f);
    ASSERT_NE(o, nullptr);
    const auto* probe = o->GetComponent<EnableProbe>();
    EXPECT_EQ(probe->seenAt, (Vec2{3.0f, -1.5f})) << "enable handlers see the spawn position";
    EXPECT_FLOAT_EQ(o->Rotation(), 30.0f);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(o->Parent(), nullptr) << "out instances sit at the top level";

    p.manager.DespawnObject("Spark", o, 0.0f);
    EXPECT_TRUE(p.Idle(o));

    SceneObject& source = p.h.scene().CreateObject("source");
    source.SetPosition({-4.0f, 2.5f});
    source.SetRotation(90.0f);
    // This form takes both position and rotation from the source object; the one with only a name
    // uses the origin and no rotation.
    SceneObject* placed = p.manager.SpawnObject("Spark", source);
    EXPECT_EQ(placed->GetComponent<EnableProbe>()->seenAt, (Vec2{-4.0f, 2.5f}));
    EXPECT_FLOAT_EQ(placed->Rotation(), 90.0f);
    SceneObject* origin = p.manager.SpawnObject("Spark");
    EXPECT_EQ(origin->Position(), (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(origin->Rotation(), 0.0f);
}

TEST(Pool, DelayedDespawnWaitsInScaledTimeAndFreezesAtTimeScaleZero) {
    Pools p;
    SceneObject* o = p.Spawn();
    p.manager.DespawnObject("Spark", o, 0.3f);
    p.h.Step(5);  // 0.25 s
    EXPECT_TRUE(o->ActiveSelf());
    p.h.time().timeScale = 0.0f;
    p.h.Step(100);  // five seconds of real time, none of play
    EXPECT_TRUE(o->ActiveSelf()) << "a paused game keeps the instance out";
    EXPECT_GE(p.pool().SlotOf(*o), 0);
    p.h.time().timeScale = 1.0f;
    // The pause added nothing to the 0.25 s already waited. One more frame would land on 0.3 s
    // only up to rounding, so two are taken.
    p.h.Step(2);  // 0.35 s of play
    EXPECT_TRUE(p.Idle(o));
}

TEST(Pool, ZeroOrNegativeDelayReturnsInTheSameCall) {
    for (float delay : {0.0f, -1.0f}) {
        Pools p;
        SceneObject* o = p.Spawn();
        p.manager.DespawnObject("Spark", o, delay);
        EXPECT_TRUE(p.Idle(o)) << "delay " << delay;
    }
}

TEST(Pool, SelfReturningFormsGiveNothingBackAndReturnAfterTheirDelay) {
    Pools p;
    SceneObject& source = p.h.scene().CreateObject("source");
    source.SetPosition({2.0f, 2.0f});
    p.manager.SpawnObject("Spark", source, 0.3f);
    p.manager.SpawnObject("Spark", Vec2{-2.0f, 0.0f}, 0.0f, 0.3f);
    // These forms return nothing, so the instances are found through their slots: in a fresh pool
    // the first two spawns take 0 and 1.
    SceneObject* first = p.h.scene().FindById(p.pool().listPool[0]);
    SceneObject* second = p.h.scene().FindById(p.pool().listPool[1]);
    EXPECT_EQ(first->Position(), (Vec2{2.0f, 2.0f}));
    EXPECT_EQ(second->Position(), (Vec2{-2.0f, 0.0f}));
    EXPECT_TRUE(first->ActiveSelf() && second->ActiveSelf());
    p.h.Step(7);
    EXPECT_TRUE(p.Idle(first));
    EXPECT_TRUE(p.Idle(second));
}

TEST(Pool, ALateDespawnLeavesAnInstanceThatWasHandedOutAgainAlone) {
    // One slot makes sure that the second spawn reuses the instance the old timer was started for.
    Pools p(1);
    SceneObject* o = p.Spawn();
    p.manager.DespawnObject("Spark", o, 0.2f);  // e.g. a landed enemy
    p.manager.DespawnObject("Spark", o, 0.0f);  // the field is cleared meanwhile
    EXPECT_EQ(p.Spawn(), o);                    // and refilled
    // Ten frames are 0.5 s, well past the 0.2 s of the old timer. The pending return has to belong
    // to a hand-out and not just to an object, or it would fire here.
    p.h.Step(10);
    EXPECT_TRUE(o->ActiveSelf()) << "the new hand-out is not cut short by the old timer";
    EXPECT_EQ(p.pool().SlotOf(*o), 0);
}

TEST(Pool, DespawningTwiceOrAStrangerChangesNoBookkeeping) {
    Pools p;
    SceneObject* a = p.Spawn();
    SceneObject* b = p.Spawn();
    p.manager.DespawnObject("Spark", a, 0.0f);
    // Two were out, so the count must drop to 1 and stay there; counting the second return as well
    // would give 0.
    p.manager.DespawnObject("Spark", a, 0.0f);
    EXPECT_TRUE(p.Idle(a));
    ASSERT_EQ(p.pool().OutCount(), 1);
    EXPECT_EQ(p.pool().SlotOf(*b), 1);

    SceneObject& stranger = p.h.scene().CreateObject("stranger");
    p.manager.DespawnObject("Spark", &stranger, 0.0f);
    EXPECT_FALSE(stranger.ActiveSelf()) << "still switched off and put under the manager";
    EXPECT_EQ(stranger.Parent(), &p.manager.Owner());
    EXPECT_EQ(p.pool().listPool.size(), 3u);
    EXPECT_EQ(p.pool().OutCount(), 1);
}

TEST(Pool, AnUnknownPoolNameLogsOneErrorAndGivesNothing) {
    Pools p;
    SceneObject* o = p.Spawn();
    wr::CapturingLogSink log;
    EXPECT_EQ(p.manager.SpawnObject("Nope"), nullptr);
    EXPECT_EQ(p.manager.SpawnObject("Nope", Vec2{}, 0.0f), nullptr);
    // This form returns nothing, so only the log shows that it was refused. The four calls
    // together make the four errors counted below.
    p.manager.SpawnObject("Nope", Vec2{}, 0.0f, 1.0f);
    p.manager.DespawnObject("Nope", o, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "Error: Nopeis not contain pools"), 4);
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(o->ActiveSelf()) << "a despawn to an unknown pool leaves the object alone";
}

TEST(Pool, BadSceneDataIsReportedAndTheGoodPoolsStillWork) {
    wr::HeadlessEngine h;
    auto& manager = h.scene().CreateObject("PoolManager").AddComponent<PoolManager>();
    auto spark = [](SceneObject& o) { o.SetTag("spark"); };
    // Four cases: a valid entry, a second use of its name, a size of 0 that is raised to 1 with a
    // warning, and an entry without a template, which is refused. Asking for 5 in the second entry
    // shows which one was kept, as the list has 2.
    manager.pools = {{"Spark", {"Spark", spark}, 2},
                     {"Spark", {"Other", spark}, 5},
                     {"Empty", {"Empty", spark}, 0},
                     {"Nothing", {}, 3}};
    wr::CapturingLogSink log;
    manager.CreatePool();
    EXPECT_EQ(manager.FindPool("Spark")->listPool.size(), 2u) << "the first of a name is kept";
    EXPECT_EQ(manager.FindPool("Empty")->poolSize, 1) << "a pool has at least one instance";
    EXPECT_EQ(manager.FindPool("Nothing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Spark"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Empty"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Nothing"), 1);
    const int objects = h.scene().ObjectCount();
    manager.CreatePool();
    EXPECT_EQ(h.scene().ObjectCount(), objects) << "pools are made once";
}

TEST(Pool, AnInstanceDestroyedOutsideItsPoolIsMadeAgainAndItsOldHandleStaysStale) {
    Pools p(2);
    SceneObject* o = p.Spawn();
    const wr::Handle old = o->Id();
    p.h.scene().Destroy(*o);
    p.h.Step();
    EXPECT_EQ(p.h.scene().FindById(old), nullptr);

    wr::CapturingLogSink log;
    // The first spawn moved the cursor to slot 1, so the emptied slot 0 is reached only on the
    // spawn after this one.
    p.Spawn();                       // slot 1
    SceneObject* again = p.Spawn();  // slot 0 again: its instance is gone
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Id(), old);
    EXPECT_EQ(p.h.scene().FindById(old), nullptr) << "the old handle does not name the new one";
    EXPECT_EQ(p.pool().listPool[0], again->Id());
    EXPECT_EQ(log.Count(LogLevel::Warning, "destroyed outside its pool"), 1);
    EXPECT_NE(again->GetComponent<EnableProbe>(), nullptr) << "made from the template";
}

TEST(Pool, AnInstanceGoesBackOnlyToThePoolItCameFrom) {
    wr::HeadlessEngine h;
    auto& manager = h.scene().CreateObject("PoolManager").AddComponent<PoolManager>();
    auto plain = [](SceneObject&) {};
    manager.pools = {{"Spark", {"Spark", plain}, 2}, {"Ember", {"Ember", plain}, 2}};
    manager.CreatePool();
    SceneObject* spark = manager.SpawnObject("Spark");
    ASSERT_NE(spark, nullptr);
#if WR_ASSERTS_ON
    // The threadsafe style starts the test program anew for the dying statement instead of only
    // forking, which is unreliable once other threads run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(manager.DespawnObject("Ember", spark, 0.0f),
                 "Broken rule: an instance goes back only to the pool it came from");
#else
    wr::CapturingLogSink log;
    manager.DespawnObject("Ember", spark, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "belongs to Spark, not to Ember"), 1);
    EXPECT_TRUE(spark->ActiveSelf()) << "refused: the instance stays out of both pools";
    EXPECT_EQ(manager.FindPool("Ember")->OutCount(), 0);
#endif
    // Holds in both builds: a death test runs its statement in a child process, so here the spark
    // is still out, and without asserts the return was refused.
    EXPECT_EQ(manager.FindPool("Spark")->SlotOf(*spark), 0);
}
