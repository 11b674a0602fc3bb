/*
 * Checks that misuse of the engine stops the program with a message naming the broken rule, and
 * that a build without asserts does not even evaluate the condition. WR_ASSERTS_ON picks the tests
 * at compile time. Each death case builds its own engine inside the EXPECT_DEATH statement, which
 * runs in a child process, so the broken state cannot reach the next case.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Assert.h"
#include "platform/core/SingletonBase.h"
#include "platform/headless/HeadlessEngine.h"

using wr::HeadlessEngine;

#if WR_ASSERTS_ON

namespace {

class BuildManager : public SingletonBase<BuildManager> {
public:
    static constexpr const char* kObjectName = "BuildManager";
};

// Starts a routine from its destroy hook, when its object is already gone.
struct LateStarter : wr::Component {
    static wr::Routine Nothing() { co_return; }
    void OnDestroy() override { StartRoutine(Nothing()); }
};

}  // namespace

TEST(ContractDeathTest, BrokenRulesStopTheProgramAndNameTheRule) {
    // This style runs the test binary anew for each death case, so threads already running in the
    // parent cannot upset the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeadlessEngine h;
            h.scene().EndBuild();
        },
        "Broken rule: every EndBuild closes a BeginBuild");
    EXPECT_DEATH(
        {
            HeadlessEngine h;
            h.scene().BeginBuild();
            h.Step();
        },
        "Broken rule: a frame runs only with every build closed");
    EXPECT_DEATH(
        {
            HeadlessEngine h;
            h.scene().BeginBuild();
            BuildManager::Instance();
        },
        "Broken rule: no manager Instance\\(\\) while a build is open");
    EXPECT_DEATH(
        {
            HeadlessEngine h;
            h.scene().Destroy(h.scene().CreateObject("o").AddComponent<LateStarter>().Owner());
            h.Step();
        },
        "Broken rule: a routine started on a dead owner");
    EXPECT_DEATH(
        {
            auto h = std::make_unique<HeadlessEngine>();
            const wr::Engine::Scope guard(h->engine());
            h.reset();
        },
        "Broken rule: an engine outlives every guard that makes it current");
}

#else

TEST(Contract, ReleaseBuildsCompileTheChecksAway) {
    int evaluated = 0;
    // Evaluating the condition would raise the counter to 1 and fail the next check.
    WR_ASSERT(++evaluated == 0, "never evaluated");
    EXPECT_EQ(evaluated, 0);
}

#endif
