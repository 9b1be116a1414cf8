// Cost of taking a copy from the object pool and giving it back, the path every product, coin and
// label takes many times a second.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/PoolObjects.h"
#include "foundation/RecylableObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

using namespace Engine;

namespace {
struct Piece : RecylableObject {};

void BM_PoolSpawnAndRecycle(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    auto* go = GameObject::Create("Pool", nullptr, false);
    auto* pool = go->AddComponent<PoolObjects>();
    go->SetActive(true);
    Transform* parent = GameObject::Create("Heap")->transform();
    Template piece{"Money", [](GameObject& root) { root.AddComponent<Piece>(); }};
    const int batch = static_cast<int>(state.range(0));
    std::vector<RecylableObject*> out(static_cast<size_t>(batch));
    // Warm the pool so the loop reuses copies only.
    for (auto& p : out) p = pool->SpawnObject(&piece, parent);
    for (auto* p : out) p->Recyle();
    for (auto _ : state) {
        for (auto& p : out) p = pool->SpawnObject<Piece>(&piece, Vector3{1, 2, 3}, parent);
        for (auto* p : out) p->Recyle();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    rt.Reset();
}
BENCHMARK(BM_PoolSpawnAndRecycle)->Arg(64);
}  // namespace
