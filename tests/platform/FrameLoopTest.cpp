/*
 * Pins down the order of work inside one engine frame and how frame lengths turn into game time,
 * using an engine without a window. Probe components, a pointer handler and a coroutine append a
 * word to a shared journal whenever the engine calls them, so one comparison checks both order and
 * number of calls. The tests set the backend's frame length, feed input, and advance with Step, or
 * call RunFrame directly to supply a length themselves.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Recorder.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Drawable.h"

using wr::HeadlessEngine;
using Journal = std::vector<std::string>;

namespace {

struct OrderProbe : wr::Component {
    // Names the per-frame hooks this type wants to be called for. The trigger hook is not among
    // them and arrives through the collider.
    static constexpr Hooks PerFrameHooks() { return {.update = true, .fixedUpdate = true}; }
    Journal* journal = nullptr;
    void OnFixedUpdate() override { journal->push_back("fixed"); }
    void OnTriggerBegin(wr::BoxCollider2D&) override { journal->push_back("trigger"); }
    void OnUpdate() override {
        journal->push_back(GetEngine().Input().GetKeyDown(wr::KeyCode::Space) ? "update+key"
                                                                              : "update");
    }
    // Waits before it writes, so starting the routine leaves no entry; the first one comes when a
    // frame resumes it. It never ends by itself.
    wr::Routine Watch() {
        for (;;) {
            co_await wr::NextFrame{};
            journal->push_back("routine");
        }
    }
};

struct DrawProbe : wr::Component, wr::Drawable {
    Journal* journal = nullptr;
    void AppendRenderItems(wr::RenderList&, const wr::RenderContext&) const override {
        journal->push_back("draw");
    }
    // Registration follows the enabled state, so a disabled or destroyed probe is no longer asked
    // to draw.
    void OnEnable() override { GetEngine().AddDrawable(*this); }
    void OnDisable() override { GetEngine().RemoveDrawable(*this); }
};

struct UiProbe : wr::PointerHandler {
    Journal* journal = nullptr;
    void HandlePointer(const wr::PointerEvent&) override { journal->push_back("pointer"); }
};

struct FixedCounter : wr::Component {
    static constexpr Hooks PerFrameHooks() { return {.fixedUpdate = true}; }
    int count = 0;
    void OnFixedUpdate() override { ++count; }
};

}  // namespace

TEST(FrameLoop, OneFrameRunsDevicesPointerFixedTriggersUpdatesRoutinesInThatOrder) {
    HeadlessEngine h;
    h.backend().frameSeconds = 0.02;  // exactly one fixed step a frame
    Journal j;
    UiProbe ui;
    ui.journal = &j;
    h.engine().SetPointerHandler(&ui);

    auto& a = h.scene().CreateObject("a");
    auto& probe = a.AddComponent<OrderProbe>();
    probe.journal = &j;
    // Both objects keep their default place, so the two colliders overlap and the first fixed step
    // begins a trigger. Only a has a component that records it.
    a.AddComponent<wr::BoxCollider2D>();
    auto& b = h.scene().CreateObject("b");
    b.AddComponent<wr::BoxCollider2D>();
    probe.StartRoutine(probe.Watch());

    h.backend().TouchDown(0, {10.0f, 10.0f});
    h.backend().PressKey(wr::KeyCode::Space);
    h.Step();
    EXPECT_EQ(j, (Journal{"pointer", "fixed", "trigger", "update+key", "routine"}));
    j.clear();
    // Space has not been released and the boxes still overlap, but key-down and trigger-begin
    // report a change, not a state, so neither appears again.
    h.Step();
    EXPECT_EQ(j, (Journal{"fixed", "update", "routine"})) << "key edges last one frame";
}

TEST(FrameLoop, TheFrameDrawsLastWhatIsLeftAfterRoutinesAndRemovals) {
    HeadlessEngine h;
    h.backend().frameSeconds = 0.02;
    h.backend().buildRenderListEveryFrame = true;  // as a window does
    Journal j;
    auto& a = h.scene().CreateObject("a");
    auto& probe = a.AddComponent<OrderProbe>();
    probe.journal = &j;
    probe.StartRoutine(probe.Watch());
    h.scene().CreateObject("kept").AddComponent<DrawProbe>().journal = &j;
    auto& gone = h.scene().CreateObject("gone");
    gone.AddComponent<DrawProbe>().journal = &j;
    h.scene().Destroy(gone);
    h.Step();
    // A single "draw" shows that the destroyed object's probe was not asked, although it was added
    // before the frame.
    EXPECT_EQ(j, (Journal{"fixed", "update", "routine", "draw"}));
}

TEST(FrameLoop, WithoutADrawingBackendTheListIsBuiltOnlyWhenAskedForFromTheSceneAsLeft) {
    HeadlessEngine h;
    h.backend().frameSeconds = 0.02;
    Journal j;
    h.scene().CreateObject("kept").AddComponent<DrawProbe>().journal = &j;
    auto& gone = h.scene().CreateObject("gone");
    gone.AddComponent<DrawProbe>().journal = &j;
    h.Step(3);
    EXPECT_EQ(j, Journal{}) << "no frame built a list";
    h.scene().Destroy(gone);
    h.Step();
    (void)h.engine().GetRenderList();
    (void)h.engine().GetRenderList();
    EXPECT_EQ(j, (Journal{"draw"})) << "once, after the frame, without the removed object";
    h.Step();
    (void)h.engine().GetRenderList();
    EXPECT_EQ(j, (Journal{"draw", "draw"})) << "a new frame, a new list";
}

TEST(FrameLoop, FixedStepsFollowScaledTime) {
    struct Case {
        double frameSeconds;
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Apart from the paused case, each row adds up to one second of scaled time, which makes 50
    // steps of 0.02 s. For slow motion that is 120 frames / 60 * 0.5 = 1 s; for the stall, 3
    // frames each cut to 1/3 s.
    const Case cases[] = {
        {1.0 / 60.0, 1.0f, 60, 50},  // faster frames than steps: some frames run none
        {1.0 / 30.0, 1.0f, 30, 50},  // slower frames: some run two
        {0.02, 1.0f, 50, 50},       {1.0 / 60.0, 0.5f, 120, 50},  // slow motion
        {1.0 / 60.0, 0.0f, 120, 0},                               // paused: no fixed step at all
        {1.0, 1.0f, 3, 50},  // a long stall counts as a third of a second
    };
    for (const Case& c : cases) {
        HeadlessEngine h;
        h.backend().frameSeconds = c.frameSeconds;
        h.time().timeScale = c.timeScale;
        auto& counter = h.scene().CreateObject("c").AddComponent<FixedCounter>();
        h.Step(c.frames);
        EXPECT_EQ(counter.count, c.expectedSteps)
            << "frame " << c.frameSeconds << " s, scale " << c.timeScale;
    }
}

TEST(FrameLoop, QuitAndBackgroundReachComponents) {
    HeadlessEngine h;
    struct Lifecycle : wr::Component {
        int paused = 0;
        int resumed = 0;
        int quit = 0;
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands in the member.
        void OnApplicationPause(bool p) override { ++(p ? paused : resumed); }
        void OnApplicationQuit() override { ++quit; }
    };
    auto& l = h.scene().CreateObject("l").AddComponent<Lifecycle>();
    h.engine().ApplicationPause(true);
    h.engine().ApplicationPause(false);
    h.engine().Quit();
    // A second Quit must not reach the components again, and RunUntilQuit then has no frame left
    // to run.
    h.engine().Quit();
    EXPECT_EQ(l.paused, 1);
    EXPECT_EQ(l.resumed, 1);
    EXPECT_EQ(l.quit, 1);
    EXPECT_EQ(h.RunUntilQuit(10), 0);
}

TEST(FrameLoop, TheHostGivesEachFrameItsLengthAndABadLengthCountsAsNone) {
    HeadlessEngine h;
    struct Case {
        double given;
        double counted;
    };
    const Case cases[] = {
        {0.25, 0.25},
        {5.0, wr::Time::kMaximumDeltaTime},
        {-1.0, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const Case& c : cases) {
        // Time adds up over the cases, so each one is measured as a difference from its own start.
        const double before = h.time().unscaledTime;
        const auto frames = h.time().frameCount;
        // Goes straight to the engine, past the backend's frameSeconds. These frames therefore
        // don't count in the host's clock, which reads 4 * 0.05 = 0.2 at the end.
        h.engine().RunFrame(c.given);
        EXPECT_NEAR(h.time().unscaledTime - before, c.counted, 1e-6) << c.given;
        EXPECT_EQ(h.time().frameCount, frames + 1) << "a frame runs all the same";
    }
    h.backend().frameSeconds = 0.05;
    h.Step(4);
    EXPECT_NEAR(h.Clock(), 0.2, 1e-9) << "the headless host's own clock counts its frames";
}
