/*
 * Drives scenes through a headless engine and checks in which order component hooks run, when
 * objects go away and which lookups still see them. Recorder components write entries such as
 * "a:create" into a Journal, which the tests compare whole and clear between phases. Other tests
 * compare lookup results, positions and the two version counters directly. Hooks can run inside
 * the very call that adds a component or activates an object, so the order of the set-up calls
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Recorder.h"
#include "platform/headless/HeadlessEngine.h"

using wr::HeadlessEngine;
using wr::SceneObject;
using Journal = std::vector<std::string>;

namespace {
// On an active object outside a build, AddComponent has run create and enable before it returns,
// while the journal pointer is still null, so those two entries are never recorded. Callers who
// want them open a build or deactivate the object first.
Recorder& AddRecorder(SceneObject& o, Journal& j, const std::string& label) {
    auto& r = o.AddComponent<Recorder>();
    r.journal = &j;
    r.label = label;
    return r;
}
}  // namespace

TEST(SceneLifecycle, ActiveObjectRunsCreateAndEnableAtOnceStartBeforeFirstUpdate) {
    HeadlessEngine h;
    Journal j;
    auto& o = h.scene().CreateObject("a");
    // The journal is attached after the hooks would have fired, so attach through a build.
    h.scene().BeginBuild();
    auto& r = AddRecorder(o, j, "a");
    r.recordFrames = true;
    EXPECT_TRUE(j.empty()) << "hooks must wait while a build is open";
    h.scene().EndBuild();
    EXPECT_EQ(j, (Journal{"a:create", "a:enable"}));
    h.Step();
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(j[2], "a:start");
    EXPECT_EQ(j.back(), "a:update");
}

TEST(SceneLifecycle, CreationWaitsUntilTheObjectIsFirstActiveAndKeepsCreationOrder) {
    HeadlessEngine h;
    Journal j;
    auto& parent = h.scene().CreateObject("parent");
    // Deactivating the parent also makes first inactive, though its own flag is untouched; so both
    // recorders get their journals before any hook runs.
    parent.SetActive(false);
    auto& first = h.scene().CreateObject("first", &parent);
    auto& second = h.scene().CreateObject("second");
    second.SetActive(false);
    AddRecorder(first, j, "first");
    AddRecorder(second, j, "second");
    EXPECT_TRUE(j.empty());

    second.SetActive(true);
    EXPECT_EQ(j, (Journal{"second:create", "second:enable"}));
    j.clear();
    parent.SetActive(true);  // the child becomes active through its parent
    EXPECT_EQ(j, (Journal{"first:create", "first:enable"}));
    j.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"first:disable", "first:enable"})) << "creation runs only once";
}

TEST(SceneLifecycle, BuildRunsHooksInCreationOrderAfterFieldsAreSet) {
    HeadlessEngine h;
    Journal j;
    h.scene().BeginBuild();
    auto& b = h.scene().CreateObject("b");
    auto& a = h.scene().CreateObject("a");
    auto& hidden = h.scene().CreateObject("hidden");
    hidden.SetActive(false);
    AddRecorder(a, j, "a");  // component order differs from object order on purpose
    AddRecorder(b, j, "b");
    AddRecorder(hidden, j, "hidden");
    h.scene().EndBuild();
    // The order follows the objects, b then a, not the AddRecorder calls. The third object gets no
    // hooks since it is inactive when the build closes.
    EXPECT_EQ(j, (Journal{"b:create", "b:enable", "a:create", "a:enable"}));
}

TEST(SceneLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    HeadlessEngine h;
    Journal j;
    struct Spawner : wr::Component {
        static constexpr Hooks PerFrameHooks() { return {.update = true}; }
        Journal* journal = nullptr;
        bool done = false;
        void OnUpdate() override {
            if (!done) {
                done = true;
                auto& r = Owner().GetScene().CreateObject("late").AddComponent<Recorder>();
                r.journal = journal;
                r.label = "late";
                r.recordFrames = true;
            }
        }
    };
    auto& s = h.scene().CreateObject("spawner").AddComponent<Spawner>();
    s.journal = &j;
    h.Step();
    EXPECT_EQ(j, (Journal{}));  // the recorder got its journal after its create/enable ran
    h.Step();
    // One fixed step falls in this frame, between start and update. The empty journal above shows
    // that none of the three was recorded in the spawning frame.
    EXPECT_EQ(j, (Journal{"late:start", "late:fixed", "late:update"}));
}

TEST(SceneLifecycle, DestroyAtFrameEndAndAfterScaledDelay) {
    HeadlessEngine h;
    Journal j;
    h.scene().BeginBuild();
    auto& now = h.scene().CreateObject("now");
    auto& later = h.scene().CreateObject("later");
    auto& child = h.scene().CreateObject("child", &now);
    AddRecorder(now, j, "now");
    AddRecorder(later, j, "later");
    AddRecorder(child, j, "child");
    h.scene().EndBuild();
    h.Step();
    j.clear();
    // Kept as a handle because the reference dangles once the object is freed, while FindById can
    // still be asked and then answers null.
    const wr::Handle laterId = later.Id();

    h.scene().Destroy(now);
    EXPECT_EQ(h.scene().FindByName("now"), nullptr) << "gone for lookups at once";
    EXPECT_EQ(h.scene().FindByName("child"), nullptr);
    EXPECT_TRUE(j.empty()) << "hooks run at the end of the frame";
    h.Step();
    // The child goes before its parent, although it was created after it, and each object is
    // disabled before it is destroyed.
    EXPECT_EQ(j, (Journal{"child:disable", "child:destroy", "now:disable", "now:destroy"}));
    j.clear();

    h.scene().Destroy(later, 0.5f);
    h.time().timeScale = 0.0f;
    h.Step(120);
    EXPECT_NE(h.scene().FindById(laterId), nullptr) << "a delayed destroy waits on scaled time";
    h.time().timeScale = 1.0f;
    // The frozen frames counted for nothing, so 29 frames give about 0.483 s of the 0.5 s delay;
    // the next two carry it past the end.
    h.Step(29);
    EXPECT_NE(h.scene().FindById(laterId), nullptr);
    h.Step(2);
    EXPECT_EQ(h.scene().FindById(laterId), nullptr);
    EXPECT_EQ(j, (Journal{"later:disable", "later:destroy"}));
}

TEST(SceneLifecycle, LookupsIdentitiesAndSceneChanges) {
    HeadlessEngine h;
    auto& p = h.scene().CreateObject("Player");
    p.SetTag("Player");
    auto& e1 = h.scene().CreateObject("enemy");
    e1.SetTag("enemy");
    auto& e2 = h.scene().CreateObject("enemy");
    e2.SetTag("enemy");
    e2.AddComponent<Recorder>();
    auto& keeper = h.scene().CreateObject("keeper");
    keeper.MarkSurviveSceneChange();
    auto& kept = h.scene().CreateObject("kept child", &keeper);

    EXPECT_EQ(h.scene().FindWithTag("Player"), &p);
    EXPECT_EQ(h.scene().FindAllWithTag("enemy").size(), 2u);
    EXPECT_EQ(h.scene().FindComponent<Recorder>(), e2.GetComponent<Recorder>());
    // e2 holds the only Recorder, so the search now finds nothing by default and finds it again
    // when told to include inactive objects.
    e2.SetActive(false);
    EXPECT_EQ(h.scene().FindComponent<Recorder>(), nullptr);
    EXPECT_NE(h.scene().FindComponent<Recorder>(true), nullptr);
    EXPECT_EQ(h.scene().FindByName("enemy"), &e1);

    std::set<std::uint64_t> ids;
    for (const auto& o : h.scene().Objects()) {
        ids.insert(o->Id().Value());
    }
    EXPECT_EQ(ids.size(), h.scene().Objects().size());

    // Only keeper is marked; its child stays with it, while the player and both enemies go,
    // leaving 2 of 5 objects.
    h.scene().UnloadNonSurvivors();
    EXPECT_EQ(h.scene().ObjectCount(), 2);
    EXPECT_EQ(h.scene().FindByName("kept child"), &kept);
    EXPECT_TRUE(kept.SurvivesSceneChange());
}

// Caches of the layout above an object keep to the structure version; lists of objects by tag
// and component keep to the contents version, which a pool's hand-outs (a change of parent and
// of the active flag) must leave alone while every change such a list depends on moves it.
TEST(SceneLifecycle, TheContentsVersionMovesWithComponentsAndTagsButNotWithParents) {
    HeadlessEngine h;
    auto& pool = h.scene().CreateObject("pool");
    auto& item = h.scene().CreateObject("item", &pool);
    h.Step();
    struct Case {
        const char* change;
        std::function<void()> make;
        bool structure;
        bool contents;
    };
    // The rows run in order on the same pool and item: the second undoes the first, and the move
    // then happens to an item hidden under the pool.
    const Case cases[] = {
        {"handed out: to the top level, shown",
         [&] {
             item.SetParent(nullptr);
             item.SetActive(true);
         },
         true, false},
        {"returned: under the pool, hidden",
         [&] {
             item.SetActive(false);
             item.SetParent(&pool);
         },
         true, false},
        {"moved",
         [&] {
             item.SetPosition({1.0f, 2.0f});
         },
         false, false},
        {"a component given", [&] { item.AddComponent<Recorder>(); }, true, true},
        {"a tag given", [&] { item.SetTag("enemy"); }, true, true},
        {"an object destroyed, at the frame's end",
         [&] {
             h.scene().Destroy(h.scene().CreateObject("brief"));
             h.Step();
         },
         true, true},
        {"a frame with nothing to destroy", [&] { h.Step(); }, false, false},
    };
    for (const Case& c : cases) {
        // Both counters are static, not kept per object, so they are read right before the change.
        // Only whether they moved is checked, not by how much.
        const std::uint64_t structure = SceneObject::StructureVersion();
        const std::uint64_t contents = SceneObject::ContentsVersion();
        c.make();
        EXPECT_EQ(SceneObject::StructureVersion() != structure, c.structure) << c.change;
        EXPECT_EQ(SceneObject::ContentsVersion() != contents, c.contents) << c.change;
    }
}

TEST(SceneLifecycle, ChildFollowsParentPosition) {
    HeadlessEngine h;
    auto& parent = h.scene().CreateObject("parent");
    parent.SetPosition({2.0f, 3.0f});
    auto& child = h.scene().CreateObject("child");
    child.SetPosition({5.0f, 5.0f});
    child.SetParent(&parent);
    // Taking a parent keeps the world position: (5, 5) - (2, 3) gives (3, 2) as the local one.
    // That offset then stays fixed, so moving the parent to the origin puts the child at (3, 2).
    EXPECT_EQ(child.LocalPosition(), (wr::Vec2{3.0f, 2.0f}));
    parent.SetPosition({0.0f, 0.0f});
    EXPECT_EQ(child.Position(), (wr::Vec2{3.0f, 2.0f}));
    parent.SetParent(&child);  // a cycle is refused
    EXPECT_EQ(parent.Parent(), nullptr);
}
