#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/SingletonBase.h"
#include "platform/headless/HeadlessEngine.h"

namespace {

struct Spinner : wr::Component {
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }
    float angle = 0.0f;
    void OnUpdate() override { angle += 1.0f; }
};

class BenchManager : public SingletonBase<BenchManager> {
public:
    static constexpr const char* kObjectName = "BenchManager";
};

// A lookup by handle costs the same among 100 or 10,000 objects.
void BM_FindById(benchmark::State& state) {
    wr::HeadlessEngine h;
    std::vector<wr::Handle> ids;
    for (int64_t i = 0; i < state.range(0); ++i) {
        ids.push_back(h.scene().CreateObject("o").Id());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(h.scene().FindById(ids[next]));
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_FindById)->Arg(100)->Arg(10000);

// A manager lookup among 100 or 10,000 components.
void BM_ManagerInstance(benchmark::State& state) {
    wr::HeadlessEngine h;
    for (int64_t i = 0; i < state.range(0); ++i) {
        h.scene().CreateObject("o").AddComponent<wr::Component>();
    }
    BenchManager::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BenchManager::Instance());
    }
}
BENCHMARK(BM_ManagerInstance)->Arg(100)->Arg(10000);

// One frame with 10 live per-frame components beside 0, 1,000 or 10,000 idle ones (inactive, as
// pooled instances wait): the idle ones should not show in the cost.
void BM_FrameWithIdleInstances(benchmark::State& state) {
    wr::HeadlessEngine h;
    for (int i = 0; i < 10; ++i) {
        h.scene().CreateObject("live").AddComponent<Spinner>();
    }
    for (int64_t i = 0; i < state.range(0); ++i) {
        wr::SceneObject& idle = h.scene().CreateObject("idle");
        idle.AddComponent<Spinner>();
        idle.SetActive(false);
    }
    h.Step(2);
    for (auto _ : state) {
        h.Step();
    }
}
BENCHMARK(BM_FrameWithIdleInstances)->Arg(0)->Arg(1000)->Arg(10000);

}  // namespace
