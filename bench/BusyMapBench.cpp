// The busiest Map 0 the bots can make: every zone bought but the second desk (so every customer
// pays at the desk the hired cashier staffs), every shelf kept stocked, the customer limit reached,
// the creators and machines running, customers buying, queuing and paying. Cost of one simulated
// frame and heap allocations per frame once the mart is full.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "AllocationCounter.h"
#include "app/App.h"
#include "bots/CustomerBot.h"
#include "characters/Player.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/store/PrefsStore.h"
#include "state/DataKeys.h"
#include "state/SaveKey.h"
#include "stations/CashierDesk.h"
#include "stations/MartManager.h"
#include "stations/StoreShelf.h"

namespace {
// The shelves of the loaded map, found once (the lookup itself would allocate every frame).
void KeepShelvesStocked(std::vector<Engine::Ref<StoreShelf>>& shelves) {
    if (shelves.empty()) {
        std::vector<StoreShelf*> found;
        Engine::Runtime::Get().FindObjectsOfType(found);
        shelves.assign(found.begin(), found.end());
    }
    for (auto& ref : shelves)
        if (StoreShelf* s = ref.Get())
            if (ProductContainer* c = s->Container())
                while (c->CanPushProduct()) c->GenerateObject();
}

bool StandOnTheMoneyHeap() {
    auto* mart = ServiceLocator::Instance()->GetService<MartManager>(false);
    Player* player = mart ? mart->MainPlayer() : nullptr;
    Engine::GameObject* till = Engine::GameObject::Find("till");
    auto* desk = till ? till->GetComponent<CashierDesk>() : nullptr;
    if (!player || !desk || !desk->MoneyContainer()) return false;
    auto* agent = player->GetComponent<Engine::NavMeshAgent>();
    return agent && agent->Warp(desk->MoneyContainer()->transform()->position());
}

void BM_BusiestMap0(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path save = fs::temp_directory_path() / "aisles-bench-busy-map0";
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
            if (kind.find("Zone") == std::string::npos ||
                e.value("name", std::string()) == "zone_second_desk")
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
    std::vector<Engine::Ref<StoreShelf>> shelves;
    auto frame = [&] {
        if (Engine::Runtime::Get().ActiveScene()->name() == "Map 0") KeepShelvesStocked(shelves);
        game.Tick(1.0f / 60, t += 1.0 / 60);
    };
    // The player stands on the first desk's money heap and collects what its cashier takes in, so
    // the heap stays small as it does in play.
    bool placed = false;
    for (int i = 0; i < 90 * 60; ++i) {  // the mart fills up and reaches its steady state
        frame();
        if (!placed) placed = StandOnTheMoneyHeap();
    }
    if (!placed) {
        state.SkipWithError("the player could not be placed on the money heap");
        return;
    }
    std::vector<CustomerBot*> customers;
    Engine::Runtime::Get().FindObjectsOfType(customers);
    long before = static_cast<long>(BenchAllocations::CountOnThisThread());
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["customers"] = static_cast<double>(customers.size());
    state.counters["allocsPerFrame"] =
        static_cast<double>(static_cast<long>(BenchAllocations::CountOnThisThread()) - before) /
        static_cast<double>(frames);
    game.Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_BusiestMap0)->Unit(benchmark::kMicrosecond);
}  // namespace
