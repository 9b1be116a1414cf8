// Navigation costs on a supermarket-sized map: building the mesh at map load, a crowd walking
// the aisles, and switching an obstacle (a door) while they walk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "MartLayout.h"
#include "platform/core/Log.h"
#include "platform/nav/NavWorld.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// 40 x 60 floor, 20 shelves in five columns, two desks, and a back wall across the left half with
// a doorway in it (the right half stays open, so a closed door means a detour, not a dead end).
NavMeshBuildInput Supermarket() {
    NavMeshBuildInput in = BenchMart::Shelves();
    in.AddObstacle({{-12, 0.5f, 27}, {3, 0.5f, 0.8f}, 0});
    in.AddObstacle({{12, 0.5f, 27}, {3, 0.5f, 0.8f}, 15});
    in.AddObstacle({{-11, 1.5f, 24}, {9, 1.5f, 0.2f}, 0});
    in.AddObstacle({{4.5f, 1.5f, 24}, {2.5f, 1.5f, 0.2f}, 0});
    return in;
}

using BenchMart::Lcg;

void BM_BuildSupermarketMesh(benchmark::State& state) {
    Log::SetEnabled(false);
    const NavMeshBuildInput input = Supermarket();
    NavMesh mesh;
    for (auto _ : state) {
        bool ok = mesh.Build(input);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["tiles"] = mesh.TileCount();
    state.counters["polys"] = mesh.PolygonCount();
}
BENCHMARK(BM_BuildSupermarketMesh)->Unit(benchmark::kMillisecond);

struct CrowdScene {
    NavWorld world;
    std::vector<NavAgentId> agents;
    std::vector<bool> north;
    Lcg rng{12345};

    explicit CrowdScene(int count, int avoidanceQuality = NavSettings{}.avoidanceQuality) {
        NavSettings settings;
        settings.avoidanceQuality = avoidanceQuality;
        world.Build(Supermarket(), settings);
        for (int i = 0; i < count; ++i) {
            bool goingNorth = i % 2 == 0;
            NavAgentId id =
                world.Crowd().AddAgent(BenchMart::AisleEnd(rng, !goingNorth), 0.4f, 2.0f, 3.5f, 8.0f);
            world.Crowd().SetStoppingDistance(id, 0.3f);
            world.Crowd().SetDestination(id, BenchMart::AisleEnd(rng, goingNorth));
            agents.push_back(id);
            north.push_back(goingNorth);
        }
    }
    // Arrived agents turn round, so the crowd keeps crossing the store.
    void Step() {
        world.Update(kDt);
        for (size_t i = 0; i < agents.size(); ++i)
            if (world.Crowd().HasArrived(agents[i])) {
                north[i] = !north[i];
                world.Crowd().SetDestination(agents[i], BenchMart::AisleEnd(rng, north[i]));
            }
    }
};

void BM_CrowdUpdate(benchmark::State& state) {
    Log::SetEnabled(false);
    CrowdScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 120; ++i) scene.Step();  // paths found, crowd spread out
    for (auto _ : state) scene.Step();
    int arrived = 0;
    for (NavAgentId id : scene.agents) arrived += scene.world.Crowd().HasPath(id) ? 1 : 0;
    state.counters["withPath"] = arrived;
}
// Arguments: agents, avoidance quality (the default is 2).
BENCHMARK(BM_CrowdUpdate)
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({50, 2})
    ->Args({50, 3})
    ->Args({128, 2})
    ->Unit(benchmark::kMicrosecond);

// A door in the wall's doorway switched every half second while 50 agents walk: the frames that
// rebuild tiles and re-plan are in the average.
void BM_CrowdUpdateWithDoorSwitching(benchmark::State& state) {
    Log::SetEnabled(false);
    CrowdScene scene(50);
    NavObstacleId door = scene.world.Mesh().AddObstacle({{0, 1.5f, 24}, {2.2f, 1.5f, 0.2f}, 0});
    for (int i = 0; i < 120; ++i) scene.Step();
    int frame = 0;
    bool closed = true;
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            closed = !closed;
            scene.world.Mesh().SetObstacleEnabled(door, closed);
        }
        scene.Step();
    }
}
BENCHMARK(BM_CrowdUpdateWithDoorSwitching)->Unit(benchmark::kMicrosecond);

// One obstacle switch brought fully into the mesh (all its tiles rebuilt), no agents.
void BM_ObstacleSwitch(benchmark::State& state) {
    Log::SetEnabled(false);
    NavMesh mesh;
    mesh.Build(Supermarket());
    NavObstacleId door = mesh.AddObstacle({{0, 1.5f, 24}, {2.2f, 1.5f, 0.2f}, 0});
    mesh.FlushTiles();
    bool closed = true;
    for (auto _ : state) {
        closed = !closed;
        mesh.SetObstacleEnabled(door, closed);
        mesh.FlushTiles();
    }
}
BENCHMARK(BM_ObstacleSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
