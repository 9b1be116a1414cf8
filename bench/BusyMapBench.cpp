// The busiest Map 0 the bots can make, two ways. BM_BusiestMap0: every zone bought but the second
// desk and its workers (so every customer pays at the desk the hired cashier staffs), every shelf
// kept stocked by the harness, the customer limit reached, the creators and machines running,
// customers buying, queuing and paying. BM_BusiestMap0AllHired: every zone bought, so both desks
// have cashiers and both workers carry; the harness only tops up a shelf that runs low, so the
// workers stock and recycle for real, and the player takes turns on the two money heaps. Cost of
// one simulated frame and heap allocations per frame once the mart is full.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "AllocationCounter.h"
#include "MapHarness.h"
#include "app/App.h"
#include "bots/CustomerBot.h"
#include "bots/WorkerBot.h"
#include "characters/Player.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/store/PrefsStore.h"
#include "state/DataKeys.h"
#include "state/SaveKey.h"
#include "stations/CashierDesk.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/MartManager.h"
#include "stations/StoreShelf.h"

namespace {
using BenchHarness::KeepShelvesStocked;
using BenchHarness::StandOnTheMoneyHeap;

void RunBusiestMap0(benchmark::State& state, bool allHired) {
    namespace fs = std::filesystem;
    const fs::path save =
        fs::temp_directory_path() / (allHired ? "aisles-bench-busy-map0-hired" : "aisles-bench-busy-map0");
    fs::remove_all(save);
    {
        // Coins already spent on the map lift the customer limit to its top.
        fs::create_directories(save);
        Engine::PrefsStore store;
        store.Open(save);
        store.SetInt("MAP_COIN_USED0", 100000);
        Aisles::Options where;
        std::ifstream mapFile(std::filesystem::path(Aisles::ResolveDataDir(where)) / "maps" / "map0.json");
        const nlohmann::json map = nlohmann::json::parse(mapFile);
        for (const nlohmann::json& e : map.at("entries")) {
            const std::string kind = e.value("kind", std::string());
            const std::string name = e.value("name", std::string());
            if (kind.find("Zone") == std::string::npos) continue;
            if (!allHired && (name == "zone_second_desk" || name == "zone_second_cashier" ||
                              name == "zone_shelf_worker" || name == "zone_machine_worker"))
                continue;
            const std::string id = e.at("id").get<std::string>();
            store.SetInt(SaveKey::Of(DataKeys::IS_BUY_ZONE_UNLOCKED, id), 1);
            store.SetInt(SaveKey::Of(DataKeys::BUY_ZONE_REMAINNING_PRICE_COUNT, id), 0);
        }
        store.Close();
    }
    Aisles::Options o;
    o.headless = true;
    o.saveDir = save.string();
    o.seed = 3;
    o.logLevel = "off";
    Aisles::Game game(o);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double t = 0;
    long frameNumber = 0;
    std::vector<Engine::Ref<StoreShelf>> shelves;
    // The player stands on a desk's money heap and collects what its cashier takes in, so the
    // heap stays small as it does in play; with both desks staffed it takes turns, 2 s each.
    bool placed = false;
    auto frame = [&] {
        if (Engine::Runtime::Get().ActiveScene()->name() == "Map 0") KeepShelvesStocked(shelves, allHired);
        game.Tick(1.0f / 60, t += 1.0 / 60);
        ++frameNumber;
        if (!placed) {
            placed = StandOnTheMoneyHeap("till");
        } else if (allHired && frameNumber % 120 == 0) {
            StandOnTheMoneyHeap((frameNumber / 120) % 2 == 0 ? "till" : "till_2");
        }
    };
    for (int i = 0; i < 90 * 60; ++i) frame();  // the mart fills up and reaches its steady state
    if (!placed) {
        state.SkipWithError("the player could not be placed on the money heap");
        return;
    }
    std::vector<CustomerBot*> customers;
    Engine::Runtime::Get().FindObjectsOfType(customers);
    std::vector<WorkerBot*> workers;
    Engine::Runtime::Get().FindObjectsOfType(workers);
    long before = static_cast<long>(BenchAllocations::CountOnThisThread());
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["customers"] = static_cast<double>(customers.size());
    state.counters["workers"] = static_cast<double>(workers.size());
    state.counters["allocsPerFrame"] =
        static_cast<double>(static_cast<long>(BenchAllocations::CountOnThisThread()) - before) /
        static_cast<double>(frames);
    game.Quit();
    fs::remove_all(save);
}

void BM_BusiestMap0(benchmark::State& state) {
    RunBusiestMap0(state, false);
}
void BM_BusiestMap0AllHired(benchmark::State& state) {
    RunBusiestMap0(state, true);
}
BENCHMARK(BM_BusiestMap0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestMap0AllHired)->Unit(benchmark::kMicrosecond);
}  // namespace
