// Cost of one engine frame with many live behaviours, and of the routine scheduler.
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace Engine;

namespace {
struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
struct Idle : Behaviour {};

void BM_FrameWithUpdatingBehaviours(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("S")->AddComponent<Spinner>();
    double t = 0;
    // An untimed first tick, so that any work the engine does once for new behaviours stays out of
    // the average.
    rt.Tick(1.0f / 60, t);
    for (auto _ : state) {
        t += 1.0 / 60;
        rt.Tick(1.0f / 60, t);
    }
    // One item per behaviour per frame: 10000 behaviours over 100 frames make 1000000 items, so
    // the rate reads as updates per second.
    state.SetItemsProcessed(state.iterations() * n);
    rt.Reset();
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Arg(10000);

// Behaviours without per-frame callbacks cost nothing per frame.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("I")->AddComponent<Idle>();
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        rt.Tick(1.0f / 60, t);
    }
    rt.Reset();
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000);

// Never returns: each resume goes round the loop once and suspends until the next frame, so the
// number of live routines stays constant until Reset.
Routine Forever() {
    for (;;) co_await NextFrame{};
}

void BM_FrameWithRoutines(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    // One host carries every routine, and being Idle it adds no Update work of its own to the
    // figure.
    auto* host = GameObject::Create("H")->AddComponent<Idle>();
    for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(Forever());
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        rt.Tick(1.0f / 60, t);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    rt.Reset();
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000);
}  // namespace
