// A steady stream of pooled pieces flying on tweens and going back to the pool, as coins and
// products do all game long: frame cost and heap allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "foundation/PoolObjects.h"
#include "foundation/RecylableObject.h"
#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/tween/TransformTweens.h"

using namespace Engine;

namespace {
struct Piece : RecylableObject {};

void BM_PooledTweenStream(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    ResetEngineSystems();
    rt.Reset();
    InstallEngineSystems();
    auto* go = GameObject::Create("Pool", nullptr, false);
    auto* pool = go->AddComponent<PoolObjects>();
    go->SetActive(true);
    Transform* heap = GameObject::Create("Heap")->transform();
    Template piece{"Coin", [](GameObject& root) { root.AddComponent<Piece>(); }};
    const int perFrame = static_cast<int>(state.range(0));
    double t = 0;
    auto frame = [&] {
        for (int i = 0; i < perFrame; ++i) {
            Piece* p = pool->SpawnObject<Piece>(&piece, Vector3{0, 0, 0}, heap);
            Ref<Piece> ref(p);
            Tweening::DOLocalJump(p->transform(), Vector3{1.0f * i, 0, 2}, 1.0f, 1, 0.5f).OnComplete([ref] {
                if (ref) ref->Recyle();
            });
        }
        t += 1.0 / 60;
        rt.Tick(1.0f / 60, t);
    };
    for (int i = 0; i < 120; ++i) frame();  // warm-up: pools, tween slots, lists reach their size
    long before = BenchAllocations::Count();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(BenchAllocations::Count() - before) / static_cast<double>(frames);
    ResetEngineSystems();
    rt.Reset();
}
BENCHMARK(BM_PooledTweenStream)->Arg(4)->Arg(16);
}  // namespace
