// A crowd far beyond what Map 0 reaches in play: Map 0 grown into a large mart (the floor three
// times as deep, fifteen more shelves, ten customer places at each of the twenty, six more shelf
// workers), every zone bought, the customer limit lifted to 200 with a customer let in every
// 0.25 s, and every shelf kept full by the harness. Cost of one simulated frame once the crowd has
// built up, that cost per customer present, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "AllocationCounter.h"
#include "MapHarness.h"
#include "app/App.h"
#include "bots/CustomerBot.h"
#include "bots/CustomerManager.h"
#include "bots/WorkerBot.h"
#include "characters/Player.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/store/PrefsStore.h"
#include "state/DataKeys.h"
#include "state/DataManager.h"
#include "state/SaveKey.h"
#include "stations/CashierDesk.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/MartManager.h"
#include "stations/StoreShelf.h"

namespace {
using BenchHarness::KeepShelvesStocked;
using BenchHarness::StandOnTheMoneyHeap;

constexpr int kCrowd = 200;

std::string IdOf(const std::string& name) {
    std::ostringstream id;
    id << std::hex << std::setw(16) << std::setfill('0') << std::hash<std::string>{}(name) << std::setw(16)
       << std::hash<std::string>{}(name + "#");
    return id.str();
}

// The game's data with Map 0 grown into the large mart described above.
void WriteStressData(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    Aisles::Options where;
    const fs::path source = Aisles::ResolveDataDir(where);
    fs::remove_all(dir);
    fs::copy(source, dir, fs::copy_options::recursive);
    std::ifstream in(source / "maps" / "map0.json");
    nlohmann::json map = nlohmann::json::parse(in);
    const float north = 42.0f;
    map["floor"]["max"][1] = north;
    for (nlohmann::json& w : map["walls"]) {
        for (const char* end : {"from", "to"})
            if (w[end][1].get<float>() >= 12.0f) w[end][1] = north;
    }
    nlohmann::json extra = nlohmann::json::array();
    for (nlohmann::json& e : map["entries"]) {
        const std::string kind = e.value("kind", std::string());
        if (kind == "StoreShelf") e["params"]["customers"] = 10;
        if (kind == "CustomerManager") e["params"]["timeDelay"] = 0.25;
        if (kind == "Worker" && e["name"] == "shelf_worker")
            for (int k = 0; k < 6; ++k) {
                nlohmann::json w = e;
                w["name"] = "stress_worker_" + std::to_string(k);
                w.erase("lockedBy");
                w["position"] = {-7.5, 0, -1.0 + 0.9 * k};
                extra.push_back(w);
            }
    }
    // Three rows of five shelves beyond the mart's own, one of each kind per row.
    int made = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            const std::string name = "stress_shelf_" + std::to_string(made++);
            extra.push_back(
                {{"name", name},
                 {"kind", "StoreShelf"},
                 {"id", IdOf(name)},
                 {"position", {-6.0 + 3.0 * col, 0, 18.0 + 8.0 * row}},
                 {"yaw", 180},
                 {"params", {{"product", 1 + col}, {"slots", 8}, {"columns", 4}, {"customers", 10}}}});
        }
    for (nlohmann::json& e : extra) map["entries"].push_back(e);
    std::ofstream(dir / "maps" / "map0.json") << map.dump(2);
}

void BM_StressCrowd(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path save = fs::temp_directory_path() / "aisles-bench-stress-crowd";
    const fs::path data = fs::temp_directory_path() / "aisles-bench-stress-data";
    WriteStressData(data);
    fs::remove_all(save);
    {
        fs::create_directories(save);
        Engine::PrefsStore store;
        store.Open(save);
        store.SetInt("MAP_COIN_USED0", 100000);
        std::ifstream mapFile(data / "maps" / "map0.json");
        const nlohmann::json map = nlohmann::json::parse(mapFile);
        for (const nlohmann::json& e : map.at("entries")) {
            const std::string kind = e.value("kind", std::string());
            if (kind.find("Zone") == std::string::npos) continue;
            const std::string id = e.at("id").get<std::string>();
            store.SetInt(SaveKey::Of(DataKeys::IS_BUY_ZONE_UNLOCKED, id), 1);
            store.SetInt(SaveKey::Of(DataKeys::BUY_ZONE_REMAINNING_PRICE_COUNT, id), 0);
        }
        store.Close();
    }
    Aisles::Options o;
    o.headless = true;
    o.saveDir = save.string();
    o.dataDir = data.string();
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
    bool placed = false;
    Engine::Ref<CustomerManager> manager;
    auto frame = [&] {
        if (Engine::Runtime::Get().ActiveScene()->name() == "Map 0") KeepShelvesStocked(shelves, false);
        if (!manager.Get())
            if (auto* m = ServiceLocator::Instance()->GetService<CustomerManager>(false)) {
                // 199 thresholds already passed give a limit of 200.
                m->maxCustomerByUsedCoin.assign(kCrowd - 1, 0);
                manager = Engine::Ref<CustomerManager>(m);
            }
        game.Tick(1.0f / 60, t += 1.0 / 60);
        ++frameNumber;
        if (frameNumber == 2) DataManager::OnUsedCoinNumChange.Invoke();
        if (!placed) placed = StandOnTheMoneyHeap("till");
    };
    // The crowd builds up (a customer every 0.25 s at best) and settles.
    for (int i = 0; i < 120 * 60; ++i) frame();
    if (!manager.Get()) {
        state.SkipWithError("no customer manager");
        return;
    }
    std::vector<WorkerBot*> workers;
    Engine::Runtime::Get().FindObjectsOfType(workers);
    Engine::NavMeshSurface* surface = Engine::NavMeshSurface::Active();
    if (!surface) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    const Engine::NavCrowd& crowd = surface->World().Crowd();
    // The navigation phase follows the tweens; hooks added now run after the phase's own, so the
    // time between these two is the navigation step (obstacles, agents, the crowd).
    using Clock = std::chrono::steady_clock;
    Clock::time_point navStart;
    double navSeconds = 0;
    const int startHook =
        Engine::Runtime::Get().AddHook(Engine::FramePhase::Tweens, [&] { navStart = Clock::now(); });
    const int endHook = Engine::Runtime::Get().AddHook(Engine::FramePhase::Navigation, [&] {
        navSeconds += std::chrono::duration<double>(Clock::now() - navStart).count();
    });
    const std::uint64_t requestsBefore = crowd.PathRequests();
    long before = static_cast<long>(BenchAllocations::CountOnThisThread());
    long frames = 0;
    double customerFrames = 0, agentFrames = 0, avoidingFrames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
        customerFrames += manager.Get() ? manager.Get()->NumOfCustomer() : 0;
        agentFrames += crowd.AgentCount();
        avoidingFrames += crowd.AvoidingAgents();
    }
    const double customers = customerFrames / static_cast<double>(frames);
    state.counters["customers"] = customers;
    state.counters["customerLimit"] = manager.Get() ? manager.Get()->MaxCustomer() : 0;
    state.counters["workers"] = static_cast<double>(workers.size());
    // Agents in the crowd (every customer should be walking the mesh), those sampling avoidance,
    // and path searches per frame.
    Engine::Runtime::Get().RemoveHook(startHook);
    Engine::Runtime::Get().RemoveHook(endHook);
    state.counters["navUsPerFrame"] = navSeconds * 1e6 / static_cast<double>(frames);
    state.counters["agents"] = agentFrames / static_cast<double>(frames);
    state.counters["avoiding"] = avoidingFrames / static_cast<double>(frames);
    state.counters["pathRequests"] =
        static_cast<double>(crowd.PathRequests() - requestsBefore) / static_cast<double>(frames);
    // Benchmark time per frame divided by the customers present: the cost of one customer.
    state.counters["timePerCustomer"] =
        benchmark::Counter(customerFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocsPerFrame"] =
        static_cast<double>(static_cast<long>(BenchAllocations::CountOnThisThread()) - before) /
        static_cast<double>(frames);
    game.Quit();
    fs::remove_all(save);
    fs::remove_all(data);
}
BENCHMARK(BM_StressCrowd)->Unit(benchmark::kMicrosecond);
}  // namespace
