// Frame cost of the world's navigation: 50 bot-sized NavMeshAgent components crossing a
// Map-0-sized mart (40 x 60 floor, 20 shelves) back and forth, through the engine's frame loop
// (crowd step plus the components' write-back to their transforms). The same crowd driven bare,
// without components or frame loop, shows what the glue adds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "MartLayout.h"
#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavWorld.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kAgents = 50;

// Both benchmarks build their navigation from this same input, which keeps their times comparable.
NavMeshBuildInput Mart() {
    return BenchMart::Shelves();
}

using BenchMart::Lcg;

// The runtime is emptied before the systems go in and again at the end, because the objects made
// here live in process-wide state.
void BM_AgentComponentsCrossingTheMart(benchmark::State& state) {
    Log::SetEnabled(false);
    Runtime& rt = Runtime::Get();
    rt.Reset();
    InstallEngineSystems();
    auto* surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    surface->BuildFromInput(Mart());
    // The bare benchmark uses the same seed and draws start and goal in the same order, so both
    // crowds set off with the same trips.
    Lcg rng{12345};
    std::vector<NavMeshAgent*> agents;
    // The end each bot is heading for, not the one it left: bot 0 starts in the north, so its
    // entry is false until it first arrives.
    std::vector<bool> north;
    for (int i = 0; i < kAgents; ++i) {
        const bool startNorth = i % 2 == 0;
        // Created inactive, so the position and stopping distance are in place before the agent
        // comes alive; the goal is set only after that.
        auto* go = GameObject::Create("Bot", nullptr, false);
        go->transform()->SetPosition(BenchMart::AisleEnd(rng, startNorth));
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetStoppingDistance(0.5f);
        go->SetActive(true);
        a->SetDestination(BenchMart::AisleEnd(rng, !startNorth));
        agents.push_back(a);
        north.push_back(!startNorth);
    }
    double now = 0;
    for (int i = 0; i < 120; ++i) rt.Tick(kDt, now += kDt);  // paths found, everyone walking
    std::int64_t arrivals = 0;
    for (auto _ : state) {
        rt.Tick(kDt, now += kDt);
        for (int i = 0; i < kAgents; ++i) {
            NavMeshAgent* a = agents[static_cast<size_t>(i)];
            // The limit lies a little above the stopping distance of 0.5, so a bot that halts just
            // short still counts as arrived. One whose path is still pending is left alone, or it
            // could be turned round before setting off.
            if (a->pathPending() || a->remainingDistance() > 0.6f) continue;
            north[static_cast<size_t>(i)] = !north[static_cast<size_t>(i)];
            a->SetDestination(BenchMart::AisleEnd(rng, north[static_cast<size_t>(i)]));
            ++arrivals;
        }
    }
    state.counters["agents"] = kAgents;
    // The total over all iterations, which shows that the bots really do cross and turn.
    state.counters["arrivals"] = static_cast<double>(arrivals);
    ResetEngineSystems();
    rt.Reset();
}
BENCHMARK(BM_AgentComponentsCrossingTheMart)->Unit(benchmark::kMicrosecond);

// The same trips and turning rule, but on a local NavWorld stepped directly, so there is no
// runtime to reset.
void BM_BareCrowdCrossingTheMart(benchmark::State& state) {
    Log::SetEnabled(false);
    NavWorld world;
    world.Build(Mart());
    Lcg rng{12345};
    std::vector<NavAgentId> ids;
    std::vector<bool> north;
    for (int i = 0; i < kAgents; ++i) {
        const bool startNorth = i % 2 == 0;
        NavAgentId id = world.Crowd().AddAgent(BenchMart::AisleEnd(rng, startNorth), 0.4f, 2.0f, 3.5f, 8.0f);
        world.Crowd().SetStoppingDistance(id, 0.5f);
        world.Crowd().SetDestination(id, BenchMart::AisleEnd(rng, !startNorth));
        ids.push_back(id);
        north.push_back(!startNorth);
    }
    // As many warm-up steps as the component version, two simulated seconds, so both are measured
    // at the same stage of the walk.
    for (int i = 0; i < 120; ++i) world.Update(kDt);
    for (auto _ : state) {
        world.Update(kDt);
        for (int i = 0; i < kAgents; ++i) {
            NavAgentId id = ids[static_cast<size_t>(i)];
            if (world.Crowd().PathPending(id) || world.Crowd().RemainingDistance(id) > 0.6f) continue;
            north[static_cast<size_t>(i)] = !north[static_cast<size_t>(i)];
            world.Crowd().SetDestination(id, BenchMart::AisleEnd(rng, north[static_cast<size_t>(i)]));
        }
    }
    state.counters["agents"] = kAgents;
}
BENCHMARK(BM_BareCrowdCrossingTheMart)->Unit(benchmark::kMicrosecond);

}  // namespace
