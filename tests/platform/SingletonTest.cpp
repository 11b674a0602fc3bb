/*
 * Checks how Instance() comes by a manager: it returns a live one, else attaches one to an object
 * bearing the type's kObjectName, else creates such an object. What happens to a second instance
 * is left to each type's OnCreate, which asks IsDuplicate(); one type here destroys its own object
 * and the other only records the answer. The tests read the outcome from the managers' flags and
 * from lookups by name.
 */
#include <gtest/gtest.h>

#include "platform/core/SingletonBase.h"
#include "platform/headless/HeadlessEngine.h"

using wr::HeadlessEngine;

namespace {

// A manager whose second instance destroys its own object and which survives scene changes:
// the rule the central managers follow.
class ExclusiveManager : public SingletonBase<ExclusiveManager> {
public:
    static constexpr const char* kObjectName = "ExclusiveManager";
    // Shared by every test in the process, so the test that reads it sets it to zero first.
    static inline int creations = 0;
    bool setUp = false;

protected:
    void OnCreate() override {
        ++creations;
        if (IsDuplicate()) {
            GetScene().Destroy(Owner());
            // Destroy takes effect only at the frame's end, so this return is what keeps a
            // duplicate from being set up and marked to survive.
            return;
        }
        setUp = true;
        Owner().MarkSurviveSceneChange();
    }
};

// A manager whose duplicates are tolerated.
class TolerantManager : public SingletonBase<TolerantManager> {
public:
    static constexpr const char* kObjectName = "TolerantManager";
    bool duplicate = false;

protected:
    void OnCreate() override { duplicate = IsDuplicate(); }
};

}  // namespace

TEST(Singleton, CreatesAnObjectNamedAfterTheTypeWhenNoneExists) {
    HeadlessEngine h;
    ExclusiveManager::creations = 0;
    ExclusiveManager* m = ExclusiveManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Owner().Name(), "ExclusiveManager");
    EXPECT_TRUE(m->setUp) << "the creation step runs at once";
    EXPECT_EQ(ExclusiveManager::Instance(), m);
    EXPECT_EQ(ExclusiveManager::creations, 1);
    EXPECT_TRUE(m->Owner().SurvivesSceneChange());
}

TEST(Singleton, FindsALiveComponentOrAttachesToTheNamedObject) {
    HeadlessEngine h;
    auto& holder = h.scene().CreateObject("anything");
    auto& placed = holder.AddComponent<TolerantManager>();
    EXPECT_EQ(TolerantManager::Instance(), &placed);

    HeadlessEngine fresh;  // a new scene: the old instance is gone with its engine
    auto& named = fresh.scene().CreateObject("TolerantManager");
    TolerantManager* m = TolerantManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m->Owner(), &named);
}

TEST(Singleton, SecondInstanceFollowsItsManagersRule) {
    HeadlessEngine h;
    h.scene().BeginBuild();
    auto& first = h.scene().CreateObject("first").AddComponent<ExclusiveManager>();
    auto& second = h.scene().CreateObject("second").AddComponent<ExclusiveManager>();
    // Both OnCreate calls wait until here and run in object order, which makes first the
    // established instance and second the duplicate.
    h.scene().EndBuild();
    EXPECT_TRUE(first.setUp);
    EXPECT_FALSE(second.setUp);
    h.Step();
    EXPECT_EQ(h.scene().FindByName("second"), nullptr) << "the duplicate destroyed its object";
    EXPECT_EQ(ExclusiveManager::Instance(), &first);

    auto& a = h.scene().CreateObject("a").AddComponent<TolerantManager>();
    auto& b = h.scene().CreateObject("b").AddComponent<TolerantManager>();
    EXPECT_FALSE(a.duplicate);
    EXPECT_TRUE(b.duplicate);
    h.Step();
    EXPECT_NE(h.scene().FindByName("b"), nullptr) << "a tolerated duplicate keeps its object";
}

TEST(Singleton, ADestroyedInstanceIsReplacedOnTheNextLookup) {
    HeadlessEngine h;
    ExclusiveManager* first = ExclusiveManager::Instance();
    h.scene().Destroy(first->Owner());
    // Frees the old manager, so first dangles from here on. It is not compared with second, whose
    // memory may be the same block handed out again.
    h.Step();
    ExclusiveManager* second = ExclusiveManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(&second->Owner(), nullptr);
    EXPECT_TRUE(second->setUp);
}
