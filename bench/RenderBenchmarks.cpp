#include <benchmark/benchmark.h>

#include "platform/headless/HeadlessEngine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Building the render list over many sprites in scattered layers and orders, as a stress run
// puts them on screen: the cost should grow about as n log n.
void BM_RenderListBuild(benchmark::State& state) {
    wr::HeadlessEngine h;
    auto& camera = h.scene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<wr::Camera>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& o = h.scene().CreateObject("Enemy");
        o.SetPosition({static_cast<float>(i % 17) - 8.0f, static_cast<float>(i % 11) - 5.0f});
        auto& sprite = o.AddComponent<wr::SpriteRenderer>();
        sprite.sortingLayer = (i * 7) % 3;
        sprite.sortingOrder = (i * 13) % 29;
    }
    h.engine().BuildRenderList();
    for (auto _ : state) {
        h.engine().BuildRenderList();
        benchmark::DoNotOptimize(h.engine().GetRenderList().Items().data());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_RenderListBuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
