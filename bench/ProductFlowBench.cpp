// A steady stream of products through the stations of a mart, as many lanes side by side: a machine
// flies products into its output tray, a worker's stack takes them one per interaction tick and a
// shelf takes them from the stack, customers take them off the shelf into the recycle bin, and a
// money heap fills from its desk while the player empties it three pieces per tick. Reports the
// frame cost and the heap allocations per frame once pools and lists have warmed up.
// Replacing the global allocation functions trips a false positive in GCC 12.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "characters/DynamicPositionsCollector.h"
#include "characters/ProductData.h"
#include "characters/ProductTemplates.h"
#include "foundation/PoolObjects.h"
#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/TweenManager.h"
#include "state/DataIdentifier.h"
#include "stations/DynamicPositionProductContainer.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/MoneyContainer.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

template <typename T>
T* Station(const char* name, Vector3 at, int lane, int kind) {
    auto* go = GameObject::Create(name, nullptr, false);
    go->transform()->SetPosition(at);
    // A fixed identity per station, as maps give them.
    char id[33];
    std::snprintf(id, sizeof id, "%08x%08x%016x", lane, kind, 0xabcdefu);
    go->AddComponent<DataIdentifier>()->UniqueID = id;
    return go->AddComponent<T>();
}

struct Lane {
    Transform* machine = nullptr;
    Transform* cash = nullptr;
    Transform* bin = nullptr;
    Transform* player = nullptr;
    DynamicPositionProductContainer* output = nullptr;
    FixedPositionProductContainer* shelf = nullptr;
    MoneyContainer* heap = nullptr;
    DynamicPositionsCollector* worker = nullptr;
};

// Runs every lane's trades from Update, where the game's own stations and characters act.
struct Flow : Behaviour {
    std::vector<Lane>* lanes = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        for (Lane& lane : *lanes) {
            if (lane.output->ProductCount() < 8) lane.output->GenerateObject(lane.machine);
            if (frame % 2 == 0) lane.heap->GenerateObject(lane.cash);
            // Interaction ticks are more than 0.05 s apart.
            if (frame % 4 == 0) {
                lane.output->OnPlayerStay(lane.worker, {});
                lane.shelf->OnPlayerStay(lane.worker, {});
                Transform* player = lane.player;
                lane.heap->OnPlayerStay(lane.worker, [player](Product* piece) {
                    piece->transform()->SetParent(player, true);
                    piece->LocalRecyleJump(Vector3::zero(), 0.5f);
                });
            }
            // A customer takes a product off the shelf; it ends in the recycle bin.
            if (frame % 6 == 0)
                if (Product* p = lane.shelf->PopLastObject()) p->WorldRecyleJump(lane.bin->position(), 0.5f);
        }
    }
};

void BM_ProductFlow(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    ResetEngineSystems();
    rt.Reset();
    InstallEngineSystems();
    PrefsStore prefs = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(&prefs);

    auto* poolObject = GameObject::Create("Pool", nullptr, false);
    poolObject->AddComponent<PoolObjects>();
    poolObject->SetActive(true);
    auto make = [](int id, const char* tmpl, bool money) {
        auto kind = std::make_shared<ProductData>();
        kind->ID = id;
        kind->Price = 3;
        kind->templateName = tmpl;
        kind->IsMoney = money;
        ProductTemplates::Register(*kind);
        return kind;
    };
    auto apple = make(1, "Bench/Apple", false);
    auto money = make(0, "Bench/Money", true);

    const int laneCount = static_cast<int>(state.range(0));
    std::vector<Lane> lanes(static_cast<size_t>(laneCount));
    for (int i = 0; i < laneCount; ++i) {
        Lane& lane = lanes[static_cast<size_t>(i)];
        float x = 12.0f * static_cast<float>(i);
        lane.machine = GameObject::Create("Machine")->transform();
        lane.machine->SetPosition({x, 1, 0});
        lane.cash = GameObject::Create("Cash")->transform();
        lane.cash->SetPosition({x + 4, 1, 6});
        lane.bin = GameObject::Create("Bin")->transform();
        lane.bin->SetPosition({x + 6, 0, 3});
        lane.player = GameObject::Create("Player")->transform();
        lane.player->SetPosition({x + 2, 0, 2});

        lane.output = Station<DynamicPositionProductContainer>("Output", {x + 1, 0, 0}, i, 1);
        lane.output->productData = apple.get();
        lane.output->isOutput = true;
        lane.output->rowCount = 2;
        lane.output->colCount = 2;
        lane.output->distanceX = lane.output->distanceY = lane.output->distanceZ = 0.4f;

        lane.shelf = Station<FixedPositionProductContainer>("Shelf", {x + 3, 0, 0}, i, 2);
        for (int s = 0; s < 6; ++s) {
            auto* slot = GameObject::Create("Slot", lane.shelf->transform());
            slot->transform()->SetLocalPosition({0.3f * static_cast<float>(s), 1, 0});
            lane.shelf->productSlots.emplace_back(slot->transform());
        }
        lane.shelf->productData = apple.get();
        lane.shelf->isInput = true;

        lane.heap = Station<MoneyContainer>("Heap", {x + 4, 0, 6}, i, 3);
        lane.heap->productData = money.get();
        lane.heap->rowCount = 3;
        lane.heap->colCount = 3;
        lane.heap->distanceX = lane.heap->distanceY = lane.heap->distanceZ = 0.2f;
        lane.heap->defaultMoney = 9;

        auto* worker = GameObject::Create("Worker", nullptr, false);
        worker->transform()->SetPosition({x + 2, 0, 1});
        lane.worker = worker->AddComponent<DynamicPositionsCollector>();
        lane.worker->rootPosition = GameObject::Create("Root", worker->transform())->transform();
        lane.worker->objectDistance = 0.3f;
        lane.worker->SetUpgradeLevel(1);
        worker->SetActive(true);
        for (ProductContainer* c :
             std::initializer_list<ProductContainer*>{lane.output, lane.shelf, lane.heap})
            c->gameObject()->SetActive(true);
    }
    GameObject::Create("Flow")->AddComponent<Flow>()->lanes = &lanes;

    double realTime = 0;
    auto tick = [&] {
        realTime += kFrame;
        rt.Tick(kFrame, realTime);
        prefs.Commit();  // the end-of-frame store commit
    };
    // Ten seconds: every pool, list and queue reaches its steady size.
    for (int i = 0; i < 600; ++i) tick();

    const uint64_t before = BenchAllocations::Count();
    for (auto _ : state) tick();
    const uint64_t made = BenchAllocations::Count() - before;
    state.counters["allocsPerFrame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["lanes"] = laneCount;
    int onShelves = 0;
    for (Lane& lane : lanes) onShelves += lane.shelf->ProductCount();
    state.counters["onShelves"] = onShelves;
    state.counters["liveTweens"] = TweenManager::Instance().ActiveCount();

    ResetEngineSystems();
    rt.Reset();
    Templates::Clear();
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_ProductFlow)->Arg(8)->Arg(32);

}  // namespace
