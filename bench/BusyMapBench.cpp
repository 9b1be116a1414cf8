// The busiest Map 0 the bots can make: every shelf kept stocked, the customer limit reached, the
// creators and the juicer running, customers buying, queuing and paying. Cost of one simulated
// frame and heap allocations per frame once the mart is full.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "app/App.h"
#include "bots/CustomerBot.h"
#include "platform/core/Runtime.h"
#include "platform/store/PrefsStore.h"
#include "stations/CashierDesk.h"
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
    for (int i = 0; i < 90 * 60; ++i) frame();  // the mart fills up and reaches its steady state
    std::vector<CustomerBot*> customers;
    Engine::Runtime::Get().FindObjectsOfType(customers);
    long before = BenchAllocations::Count();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["customers"] = static_cast<double>(customers.size());
    state.counters["allocsPerFrame"] =
        static_cast<double>(BenchAllocations::Count() - before) / static_cast<double>(frames);
    game.Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_BusiestMap0)->Unit(benchmark::kMicrosecond);
}  // namespace
