#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/core/Random.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/physics/BoxCollider2D.h"
#include "support/AllocationCounter.h"

using wr::AllocationCounter;

namespace {

// Falls at its own speed and comes back in at the top somewhere else, like an enemy that is
// despawned at the ground and spawned again; it counts the contacts it hears of.
struct Faller : wr::Component {
    static constexpr Hooks PerFrameHooks() { return {.fixedUpdate = true}; }
    float speed = 4.0f;
    float top = 10.0f;
    float width = 1.0f;
    wr::Random* random = nullptr;
    std::int64_t* begins = nullptr;

    void OnFixedUpdate() override {
        wr::Vec2 p = Owner().Position();
        p.y -= speed * 0.02f;
        if (p.y < 0.0f) {
            p.y += top;
            p.x = random->Range(0.0f, width);
        }
        Owner().SetPosition(p);
    }
    void OnTriggerBegin(wr::BoxCollider2D&) override { ++*begins; }
};

// `count` enemy-sized boxes falling through a field whose width grows with their number, so
// that the density, and with it the contacts per collider, stays the same at every size: a
// broad phase that does no more work than the overlaps need costs the same per collider.
void BM_FallingColliders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr float kTop = 10.0f;
    const float width = 0.6f * static_cast<float>(count);
    wr::HeadlessEngine h;
    h.backend().frameSeconds = 0.02;  // one fixed step, with its trigger pass, per frame
    wr::Random random(7);
    std::int64_t begins = 0;
    for (int i = 0; i < count; ++i) {
        auto& o = h.scene().CreateObject("faller");
        o.SetPosition({random.Range(0.0f, width), random.Range(0.0f, kTop)});
        o.AddComponent<wr::BoxCollider2D>().SetSize({0.75f, 0.75f});
        auto& f = o.AddComponent<Faller>();
        f.speed = random.Range(2.0f, 6.0f);
        f.top = kTop;
        f.width = width;
        f.random = &random;
        f.begins = &begins;
    }
    h.Step(20);  // the first contacts and the capacities they need

    begins = 0;
    const auto allocationsBefore = AllocationCounter::Count();
    for (auto _ : state) {
        h.Step();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCounter::Count() - allocationsBefore) / frames;
    state.counters["begins/frame"] = static_cast<double>(begins) / frames;
    state.counters["contacts"] = h.engine().Physics().ContactCount();
}
BENCHMARK(BM_FallingColliders)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
