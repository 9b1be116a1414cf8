// Loading a shipped map the way play does: the game manager's LoadMap, then the frame that
// replaces the scene, which tears the old map down, reads and checks the map file, builds every
// entry, builds the navigation mesh with the stations cut in and runs the new map's first frame.
// The wall time of that frame per map, measured on the real game (store, managers, HUD).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshSurface.h"
#include "state/GameManager.h"

namespace {

void BM_LoadMap(benchmark::State& state) {
    namespace fs = std::filesystem;
    const int map = static_cast<int>(state.range(0));
    const fs::path save = fs::temp_directory_path() / ("aisles-bench-map-load-" + std::to_string(map));
    fs::remove_all(save);
    Aisles::Options o;
    o.headless = true;
    o.saveDir = save.string();
    o.logLevel = "off";
    Aisles::Game game(o);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double t = 0;
    auto tick = [&] { game.Tick(1.0f / 60, t += 1.0 / 60); };
    for (int i = 0; i < 5; ++i) tick();  // map 0 is up

    const std::string scene = "Map " + std::to_string(map);
    for (auto _ : state) {
        GameManager::Ins()->LoadMap(map);
        const auto start = std::chrono::steady_clock::now();
        tick();
        const auto end = std::chrono::steady_clock::now();
        Engine::NavMeshSurface* surface = Engine::NavMeshSurface::Active();
        if (Engine::Runtime::Get().ActiveScene()->name() != scene || !surface || !surface->IsBuilt()) {
            state.SkipWithError(("the frame after LoadMap did not bring up " + scene).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (int i = 0; i < 3; ++i) tick();  // its first few frames, untimed
    }
    if (Engine::NavMeshSurface* surface = Engine::NavMeshSurface::Active()) {
        state.counters["navTiles"] = surface->World().Mesh().TileCount();
        state.counters["navPolys"] = surface->World().Mesh().PolygonCount();
    }
    game.Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_LoadMap)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
