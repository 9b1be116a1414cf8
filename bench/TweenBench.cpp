// Tween engine costs: one Update over many live tweens, and the allocations of a steady stream
// of short tweens once the pools have warmed up (the game starts and finishes tweens every frame).
// Replacing the global allocation functions trips a false positive in GCC 12.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenManager.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Live tweens that never finish: the per-frame cost of moving `count` values.
void BM_UpdateLiveTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RandomGenerator rng(1);
    TweenManager tweens(rng);
    std::vector<Vector3> values(count);
    for (int i = 0; i < count; ++i) {
        Vector3* p = &values[i];
        tweens.To([p] { return *p; }, [p](Vector3 v) { *p = v; }, Vector3{1, 2, 3}, 1.0f + 0.001f * i)
            .SetLoops(-1)
            .SetTarget(p);
    }
    tweens.Update(Frame, Frame);
    for (auto _ : state) {
        tweens.Update(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateLiveTweens)->Arg(1000)->Arg(10000);

// The same with the callbacks a game tween usually carries: an update callback and a liveness check.
void BM_UpdateLiveTweensWithCallbacks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RandomGenerator rng(1);
    TweenManager tweens(rng);
    std::vector<Vector3> values(count);
    int updates = 0;
    bool alive = true;
    for (int i = 0; i < count; ++i) {
        Vector3* p = &values[i];
        tweens.To([p] { return *p; }, [p](Vector3 v) { *p = v; }, Vector3{1, 2, 3}, 1.0f)
            .SetEase(Ease::OutBack)
            .SetLoops(-1)
            .SetLiveness([&alive] { return alive; })
            .OnUpdate([&updates] { ++updates; });
    }
    for (auto _ : state) {
        tweens.Update(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
    }
    benchmark::DoNotOptimize(updates);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateLiveTweensWithCallbacks)->Arg(10000);

// Every frame starts 40 short tweens of mixed kinds (moves, jumps, paths, shakes, fades, delayed
// calls, sequences) and the ones started half a second ago finish: about 1,200 live at a time.
void BM_SteadyStream(benchmark::State& state) {
    RandomGenerator rng(1);
    TweenManager tweens(rng);
    std::vector<Vector3> values(256);
    std::vector<float> alphas(256);
    int completions = 0;
    int frame = 0;
    auto startFrame = [&] {
        for (int k = 0; k < 40; ++k) {
            const int i = (frame * 40 + k) % 256;
            Vector3* p = &values[i];
            float* a = &alphas[i];
            auto get = [p] { return *p; };
            auto set = [p](Vector3 v) { *p = v; };
            switch (k % 8) {
                case 0:
                    tweens.To(get, set, Vector3{1, 2, 3}, 0.5f).SetTarget(p).OnComplete([&] {
                        ++completions;
                    });
                    break;
                case 1:
                    tweens.Jump(get, set, Vector3{0, 0, 4}, 1.0f, 1, 0.5f);
                    break;
                case 2:
                    tweens.Path(get, set, {Vector3{1, 0, 0}, Vector3{1, 0, 1}}, 0.5f);
                    break;
                case 3:
                    tweens.Shake(get, set, 0.5f, Vector3{0.2f, 0.2f, 0.2f});
                    break;
                case 4:
                    tweens.To([a] { return *a; }, [a](float v) { *a = v; }, 0.0f, 0.5f);
                    break;
                case 5:
                    tweens.DelayedCall(0.5f, [&] { ++completions; });
                    break;
                case 6:
                    tweens.CreateSequence()
                        .Append(tweens.To(get, set, Vector3{0, 1, 0}, 0.25f))
                        .AppendCallback([&] { ++completions; })
                        .Append(tweens.To(get, set, Vector3{0, 0, 0}, 0.25f));
                    break;
                case 7:
                    tweens.Kill(&values[(i + 128) % 256]);
                    break;
            }
        }
        ++frame;
    };
    for (int i = 0; i < 120; ++i) {
        startFrame();
        tweens.Update(Frame, Frame);
    }
    const uint64_t before = BenchAllocations::Count();
    for (auto _ : state) {
        startFrame();
        tweens.Update(Frame, Frame);
    }
    const uint64_t made = BenchAllocations::Count() - before;
    state.counters["allocsPerFrame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["liveTweens"] = tweens.ActiveCount();
    benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_SteadyStream);

}  // namespace
