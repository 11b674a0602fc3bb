/*
 * Checks how a scene identifies, lists and runs its objects, and how several engines share one
 * process. Handles pair a slot with a generation, so a lookup can tell a living object from one
 * that used to sit in the same slot. Engine::Current follows the newest living engine unless a
 * scope guard or a running frame overrides it, and manager singletons are looked up through it.
 * The rest covers the per-frame lists: who gets on them, in what order they run, and what happens
 * when a hook changes them during a pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/core/DeclaredHooks.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonBase.h"
#include "platform/headless/HeadlessEngine.h"

using wr::Engine;
using wr::Handle;
using wr::HeadlessEngine;
using wr::SceneObject;
using Journal = std::vector<std::string>;

namespace {

// Writes its label on every per-frame hook; the test switches it off and on.
struct Ticker : wr::Component {
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }
    Journal* journal = nullptr;
    std::string label;
    void OnUpdate() override { journal->push_back(label); }
};

// Remembers which engine was current when its per-frame hook ran.
struct SeesCurrent : wr::Component {
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }
    // Stays null until the hook has run, so a hook that was never called can't pass for a right
    // answer.
    Engine* seen = nullptr;
    void OnUpdate() override { seen = Engine::Current(); }
};

// Its object is named by what it declares, not by the type.
class RenamedManager : public SingletonBase<RenamedManager> {
public:
    static constexpr const char* kObjectName = "Renamed Manager";

protected:
    void OnCreate() override {
        // A surplus manager takes its whole object with it, not just the component.
        if (IsDuplicate()) {
            GetScene().Destroy(Owner());
        }
    }
};

}  // namespace

TEST(Handle, NamesNothingByDefaultAndGoesStaleAtOnceWhenItsObjectIsDestroyed) {
    HeadlessEngine h;
    EXPECT_TRUE(Handle{}.IsNone());
    EXPECT_EQ(Handle{}.Value(), 0u);
    EXPECT_EQ(h.scene().FindById(Handle{}), nullptr);

    SceneObject& parent = h.scene().CreateObject("parent");
    SceneObject& child = h.scene().CreateObject("child", &parent);
    auto& recorder = child.AddComponent<Recorder>();
    // Handles are plain values and can be kept past the destruction. The references parent and
    // child can't be used after it.
    const Handle parentId = parent.Id();
    const Handle childId = child.Id();
    const Handle recorderId = recorder.Id();
    EXPECT_FALSE(parentId.IsNone());
    EXPECT_NE(parentId, childId);
    EXPECT_EQ(h.scene().FindById(childId), &child);
    EXPECT_EQ(h.scene().FindComponentById<Recorder>(recorderId), &recorder);
    // Object and component handles are not interchangeable: each lookup returns null for the
    // other's kind, and the typed one also for a component of another class.
    EXPECT_EQ(h.scene().FindById(recorderId), nullptr) << "a component's handle is no object's";
    EXPECT_EQ(h.scene().FindComponentById<Recorder>(childId), nullptr);
    EXPECT_EQ(h.scene().FindComponentById<Ticker>(recorderId), nullptr) << "wrong type";

    h.scene().Destroy(parent);
    EXPECT_EQ(h.scene().FindById(parentId), nullptr) << "gone for lookups at once";
    EXPECT_EQ(h.scene().FindById(childId), nullptr) << "children go with their parent";
    EXPECT_EQ(h.scene().FindComponentById<Recorder>(recorderId), &recorder)
        << "a component lives until the end of the frame, when its destroy hook runs";
    // The end of this frame is what finally frees the component, after which its handle is stale
    // too.
    h.Step();
    EXPECT_EQ(h.scene().FindComponentById<Recorder>(recorderId), nullptr);
}

TEST(Handle, AReusedSlotGetsANewGenerationSoOldHandlesStayStale) {
    HeadlessEngine h;
    SceneObject& first = h.scene().CreateObject("first");
    const Handle old = first.Id();
    h.scene().Destroy(first);
    // The frame has to end before the slot is free for the next object.
    h.Step();
    SceneObject& second = h.scene().CreateObject("second");
    EXPECT_EQ(second.Id().Slot(), old.Slot()) << "the freed slot is reused";
    // Slot and generation together make the identity: the old handle still points at an occupied
    // slot, and only the differing generation makes its lookup fail.
    EXPECT_NE(second.Id().Generation(), old.Generation());
    EXPECT_EQ(h.scene().FindById(old), nullptr);
    EXPECT_EQ(h.scene().FindById(second.Id()), &second);
}

TEST(Handle, LookupByIdIsAnIndexIntoTheSlotTable) {
    HeadlessEngine h;
    std::vector<Handle> ids;
    for (int i = 0; i < 2000; ++i) {
        ids.push_back(h.scene().CreateObject("o" + std::to_string(i)).Id());
    }
    // Slots are handed out densely, so the handle's slot is the table index the lookup reads.
    for (std::size_t i = 1; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i].Slot(), ids[i - 1].Slot() + 1);
    }
    // Strides through the table at 0, 199, 398 and so on up to 1990, which samples it from one end
    // to the other.
    for (std::size_t i = 0; i < ids.size(); i += 199) {
        ASSERT_NE(h.scene().FindById(ids[i]), nullptr);
        EXPECT_EQ(h.scene().FindById(ids[i])->Name(), "o" + std::to_string(i));
    }
    // A forged handle past the table or with a future generation names nothing.
    EXPECT_EQ(h.scene().FindById(Handle{1u << 30, 1}), nullptr);
    EXPECT_EQ(h.scene().FindById(Handle{ids[5].Slot(), ids[5].Generation() + 1}), nullptr);
}

TEST(EngineScope, TheCurrentEngineStaysRightWhateverOrderEnginesAndGuardsEndIn) {
    EXPECT_EQ(Engine::Current(), nullptr);
    // Held by pointer so that the test can end the engines in an order that nested scopes would
    // not allow.
    auto a = std::make_unique<HeadlessEngine>();
    auto b = std::make_unique<HeadlessEngine>();
    auto c = std::make_unique<HeadlessEngine>();
    Engine* ea = &a->engine();
    Engine* ec = &c->engine();
    EXPECT_EQ(Engine::Current(), ec) << "the newest engine is current";
    b.reset();  // from the middle
    EXPECT_EQ(Engine::Current(), ec);
    c.reset();
    // Had b only been skipped and not removed from the record of engines, it would now come up as
    // current after its destruction.
    EXPECT_EQ(Engine::Current(), ea) << "not the engine destroyed before";
    {
        auto d = std::make_unique<HeadlessEngine>();
        Engine* ed = &d->engine();
        {
            // The guard puts an older engine in front for a while. When it ends, the newest living
            // engine is current again.
            const Engine::Scope guard(*ea);
            EXPECT_EQ(Engine::Current(), ea);
        }
        EXPECT_EQ(Engine::Current(), ed);
        // The engine destroyed is not the current one, so nothing may change for d. Once d has
        // gone as well, no engine is left and Current() is null.
        a.reset();  // the older engine goes first
        EXPECT_EQ(Engine::Current(), ed);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(EngineScope, AnEngineRunningItsFrameIsCurrentForItsHooks) {
    HeadlessEngine first;
    auto& probe = first.scene().CreateObject("probe").AddComponent<SeesCurrent>();
    // Being newer, this engine is current outside the frame, so the probe can see the first one
    // only if Step switches over for the duration of its hooks.
    HeadlessEngine second;
    ASSERT_EQ(Engine::Current(), &second.engine());
    first.Step(2);
    EXPECT_EQ(probe.seen, &first.engine());
    EXPECT_EQ(Engine::Current(), &second.engine()) << "the frame's guard ends with the frame";
}

TEST(ManagerRegistry, InstanceNamesItsObjectAsDeclaredAndEachEngineKeepsItsOwn) {
    HeadlessEngine first;
    // Nothing has added the manager to the scene, so this first request has to create it, in the
    // engine that is current now.
    RenamedManager* a = RenamedManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner().Name(), "Renamed Manager");
    HeadlessEngine second;
    RenamedManager* b = RenamedManager::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "another engine, another manager";
    EXPECT_EQ(&b->GetScene(), &second.scene());
    {
        // With the first engine current again, Instance() has to find the existing manager there
        // rather than make another.
        const Engine::Scope guard(first.engine());
        EXPECT_EQ(RenamedManager::Instance(), a);
    }
    EXPECT_EQ(RenamedManager::Instance(), b);
    EXPECT_EQ(first.scene().FindByName("Renamed Manager"), &a->Owner());
    // Several requests were made while this engine was current, and they still produced a single
    // manager.
    EXPECT_EQ(second.scene().FindComponents<RenamedManager>().size(), 1u);
}

TEST(UpdateList, OnlyEnabledComponentsWithAPerFrameHookRunAndCreationOrderHolds) {
    HeadlessEngine h;
    h.backend().frameSeconds = 0.02;  // one fixed step a frame
    Journal j;
    std::vector<Ticker*> tickers;
    for (const char* label : {"a", "b", "c"}) {
        auto& t = h.scene().CreateObject(label).AddComponent<Ticker>();
        t.journal = &j;
        t.label = label;
        tickers.push_back(&t);
    }
    // Components that never asked for a per-frame hook (colliders, renderers) and idle objects
    // are not listed at all.
    for (int i = 0; i < 100; ++i) {
        SceneObject& idle = h.scene().CreateObject("idle");
        idle.AddComponent<Ticker>().journal = &j;
        // Has the hook but is inactive, while the plain object below is active but has no hook.
        // Neither belongs on the list.
        idle.SetActive(false);
        h.scene().CreateObject("plain").AddComponent<wr::Component>();
    }
    EXPECT_EQ(h.scene().UpdateListSize(), 3u);
    h.Step();
    EXPECT_EQ(j, (Journal{"a", "b", "c"}));
    EXPECT_EQ(h.scene().UpdateListSize(), 3u);
    EXPECT_EQ(h.scene().FixedUpdateListSize(), 0u);

    j.clear();
    // Two ways off the list: switching off the component itself, or deactivating the object that
    // owns it.
    tickers[0]->SetEnabled(false);
    tickers[1]->Owner().SetActive(false);
    h.Step();
    EXPECT_EQ(j, (Journal{"c"}));
    EXPECT_EQ(h.scene().UpdateListSize(), 1u);

    j.clear();
    // Brought back in the order b, a, yet they run as a, b, c. The place in the list comes from
    // creation, not from the moment of enabling.
    tickers[1]->Owner().SetActive(true);  // back in its place, not at the end
    tickers[0]->SetEnabled(true);
    h.Step();
    EXPECT_EQ(j, (Journal{"a", "b", "c"}));
}

namespace {

// What AddComponent checks a class's PerFrameHooks against: overrides of its own, a base's, a
// private one.
class PrivateFixedStep : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.fixedUpdate = true}; }

private:
    // Private on purpose: the check has to notice an override that can't be named from outside the
    // class.
    void OnFixedUpdate() override {}
};
// Inherits both the override and the matching PerFrameHooks, without declaring anything itself.
struct FromTicker : Ticker {};

}  // namespace

// Checked at compile time. The empty hooks of Component itself do not count as overrides, whereas
// one inherited from a class in between does.
static_assert(!wr::DeclaredHooks<wr::Component>::Update());
static_assert(!wr::DeclaredHooks<wr::Component>::FixedUpdate());
static_assert(wr::DeclaredHooks<Ticker>::Update() && !wr::DeclaredHooks<Ticker>::FixedUpdate());
static_assert(wr::DeclaredHooks<FromTicker>::Update());
static_assert(wr::DeclaredHooks<PrivateFixedStep>::FixedUpdate());
static_assert(!wr::DeclaredHooks<PrivateFixedStep>::Update());

// Overrides that call the base class's hook keep being called.
TEST(UpdateList, AnOverrideThatCallsTheBaseHookKeepsRunning) {
    struct CallsComponent : wr::Component {
        static constexpr Hooks PerFrameHooks() { return {.update = true}; }
        int count = 0;
        void OnUpdate() override {
            // The qualified name calls the base version directly. Unqualified, the call would go
            // to this override again and never return.
            wr::Component::OnUpdate();
            ++count;
        }
    };
    // Adds a fixed-step hook to what it inherits.
    struct CallsTicker : Ticker {
        // Hides the function inherited from Ticker rather than adding to it, so update has to be
        // named again next to fixedUpdate.
        static constexpr Hooks PerFrameHooks() { return {.update = true, .fixedUpdate = true}; }
        int count = 0;
        int fixedCount = 0;
        void OnUpdate() override {
            Ticker::OnUpdate();
            ++count;
        }
        void OnFixedUpdate() override {
            wr::Component::OnFixedUpdate();
            ++fixedCount;
        }
    };
    HeadlessEngine h;
    h.backend().frameSeconds = 0.02;  // one fixed step a frame
    Journal j;
    auto& base = h.scene().CreateObject("base").AddComponent<CallsComponent>();
    auto& ticker = h.scene().CreateObject("ticker").AddComponent<CallsTicker>();
    ticker.journal = &j;
    ticker.label = "t";
    auto& inherited = h.scene().CreateObject("inherited").AddComponent<FromTicker>();
    inherited.journal = &j;
    inherited.label = "i";
    h.scene().CreateObject("private").AddComponent<PrivateFixedStep>();
    h.Step(5);
    EXPECT_EQ(base.count, 5);
    EXPECT_EQ(ticker.count, 5);
    EXPECT_EQ(ticker.fixedCount, 5);
    // Five entries come from Ticker::OnUpdate called by CallsTicker and five from FromTicker,
    // which has no override of its own.
    EXPECT_EQ(j.size(), 10u) << "the base class's own hook ran every time, the inherited one too";
    // The update list holds base, ticker and inherited; the fixed list holds ticker and private.
    EXPECT_EQ(h.scene().UpdateListSize(), 3u);
    EXPECT_EQ(h.scene().FixedUpdateListSize(), 2u);
    ticker.SetEnabled(false);
    ticker.SetEnabled(true);
    h.Step(2);
    EXPECT_EQ(ticker.count, 7) << "still listed after a disable";
    EXPECT_EQ(base.count, 7);
}

TEST(UpdateList, ChangesDuringAPassAreSafe) {
    HeadlessEngine h;
    Journal j;
    // The first ticker switches off the second, destroys the third and enables a fourth.
    struct Meddler : wr::Component {
        static constexpr Hooks PerFrameHooks() { return {.update = true}; }
        Journal* journal = nullptr;
        std::vector<wr::Component*> victims;
        void OnUpdate() override {
            journal->push_back("meddler");
            // The meddling happens in one pass only. The list is emptied afterwards, which also
            // drops the pointer to the component just destroyed.
            if (victims.empty()) {
                return;
            }
            victims[0]->SetEnabled(false);
            GetScene().Destroy(victims[1]->Owner());
            victims[2]->SetEnabled(true);
            victims.clear();
        }
    };
    // Created before the tickers, so its hook runs first and the changes hit components whose turn
    // in the same pass is still to come.
    auto& meddler = h.scene().CreateObject("m").AddComponent<Meddler>();
    meddler.journal = &j;
    std::vector<Ticker*> t;
    for (const char* label : {"off", "gone", "late"}) {
        auto& ticker = h.scene().CreateObject(label).AddComponent<Ticker>();
        ticker.journal = &j;
        ticker.label = label;
        t.push_back(&ticker);
    }
    t[2]->SetEnabled(false);
    // Gets the first pass over with before victims is filled, so the changes happen in the middle
    // of an ordinary frame.
    h.Step();  // starts everything enabled
    j.clear();
    meddler.victims = {t[0], t[1], t[2]};
    h.Step();
    // Those switched off or destroyed during the pass are skipped at once, but one enabled during
    // it has to wait.
    EXPECT_EQ(j, (Journal{"meddler"})) << "the late joiner waits for the next pass";
    j.clear();
    h.Step();
    EXPECT_EQ(j, (Journal{"meddler", "late"}));
    // Meddler and late remain; the disabled ticker and the destroyed one have left the list.
    EXPECT_EQ(h.scene().UpdateListSize(), 2u);
}
