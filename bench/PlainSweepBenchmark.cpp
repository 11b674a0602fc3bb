#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

namespace {

// The peer of BM_FallingColliders: the same boxes falling the same way (same seed, same draws in
// the same order), found overlapping by a sort and sweep written for them alone, with no engine,
// no components and no callbacks: arrays of numbers, the order by x kept from frame to frame
// (boxes that come back in at the top are sorted apart and merged in), the pairs of a frame
// sorted and set against the last frame's to count the contacts that begin.
void BM_PlainSweep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr float kTop = 10.0f;
    constexpr float kHalf = 0.375f;
    constexpr float kStep = 0.02f;
    const float width = 0.6f * static_cast<float>(count);
    wr::Random random(7);
    std::vector<float> x(count);
    std::vector<float> y(count);
    std::vector<float> speed(count);
    for (int i = 0; i < count; ++i) {
        x[i] = random.Range(0.0f, width);
        y[i] = random.Range(0.0f, kTop);
        speed[i] = random.Range(2.0f, 6.0f);
    }
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return x[a] < x[b]; });
    std::vector<char> moved(count, 0);
    std::vector<int> kept;
    std::vector<int> back;
    std::vector<int> merged;
    std::vector<std::uint64_t> pairs;
    std::vector<std::uint64_t> lastPairs;
    kept.reserve(count);
    back.reserve(count);
    merged.reserve(count);
    std::int64_t begins = 0;

    const auto frame = [&] {
        for (int i = 0; i < count; ++i) {
            y[i] -= speed[i] * kStep;
            if (y[i] < 0.0f) {
                y[i] += kTop;
                x[i] = random.Range(0.0f, width);
                moved[i] = 1;
            }
        }
        kept.clear();
        back.clear();
        for (const int i : order) {
            (moved[i] != 0 ? back : kept).push_back(i);
            moved[i] = 0;
        }
        std::sort(back.begin(), back.end(), [&](int a, int b) { return x[a] < x[b]; });
        merged.clear();
        std::merge(kept.begin(), kept.end(), back.begin(), back.end(), std::back_inserter(merged),
                   [&](int a, int b) { return x[a] < x[b]; });
        order.swap(merged);
        pairs.clear();
        for (std::size_t a = 0; a < order.size(); ++a) {
            const int i = order[a];
            const float right = x[i] + kHalf;
            for (std::size_t b = a + 1; b < order.size(); ++b) {
                const int j = order[b];
                if (x[j] - kHalf >= right) {
                    break;
                }
                if (y[j] - kHalf < y[i] + kHalf && y[i] - kHalf < y[j] + kHalf) {
                    const auto lo = static_cast<std::uint64_t>(std::min(i, j));
                    const auto hi = static_cast<std::uint64_t>(std::max(i, j));
                    pairs.push_back(lo << 32 | hi);
                }
            }
        }
        std::sort(pairs.begin(), pairs.end());
        std::size_t l = 0;
        for (const std::uint64_t p : pairs) {
            while (l < lastPairs.size() && lastPairs[l] < p) {
                ++l;
            }
            if (l == lastPairs.size() || lastPairs[l] != p) {
                ++begins;
            }
        }
        pairs.swap(lastPairs);
    };
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    begins = 0;
    for (auto _ : state) {
        frame();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["begins/frame"] = static_cast<double>(begins) / frames;
    state.counters["contacts"] = static_cast<double>(lastPairs.size());
}
BENCHMARK(BM_PlainSweep)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
