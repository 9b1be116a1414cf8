// Cost of one trigger step in a busy mart: static stations with trigger areas, buy zones,
// props, and characters walking among them; against a brute-force pair test of the same shapes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"

using namespace Engine;

namespace {
// Overrides all three trigger callbacks, so entering, staying in and leaving an area each end in a
// real virtual call whose cost is part of the step.
struct Listener : Behaviour {
    int messages = 0;
    void OnTriggerEnter(Collider*) override { ++messages; }
    void OnTriggerStay(Collider*) override { ++messages; }
    void OnTriggerExit(Collider*) override { ++messages; }
};

struct Walker {
    Transform* t;
    Vector3 velocity;
};

// A mart of `scale` times the base layout: 40 stations (a solid shelf and its trigger area),
// 20 buy zones, 150 props and 50 walking characters = 300 colliders per unit of scale.
struct Mart {
    std::vector<Walker> walkers;
    // Plain pointers to components that belong to their game objects. Mart frees none of them, so
    // neither this list nor the walkers may be used after Runtime::Reset.
    std::vector<Collider*> colliders;
    // The fixed seed gives the same layout for the same scale on each run, so the grid and the
    // brute-force benchmark start from the same scene.
    std::mt19937 rng{7};
    float half = 0;

    explicit Mart(int scale) {
        // The side grows with the square root of scale, which keeps the density constant: scale 1
        // gives a 48 x 48 floor, and scale 4 gives 96 x 96, four times the area for four times the
        // colliders.
        half = 24.0f * std::sqrt(static_cast<float>(scale));
        std::uniform_real_distribution<float> p(-half, half), u(0.0f, 1.0f);
        auto place = [&](const char* name) {
            auto* go = GameObject::Create(name);
            go->transform()->SetPosition({p(rng), 0, p(rng)});
            return go;
        };
        for (int s = 0; s < scale; ++s) {
            for (int i = 0; i < 40; ++i) {
                auto* shelf = place("Shelf");
                shelf->transform()->SetEulerAngles({0, u(rng) < 0.5f ? 0.0f : 90.0f, 0});
                colliders.push_back(shelf->AddComponent<BoxCollider>(Vector3{2, 1.5f, 1}));
                // A child of the shelf, placed in local space, so the area stays on the same side
                // of the shelf when the shelf is turned by 90 degrees.
                auto* area = GameObject::Create("Area", shelf->transform());
                area->transform()->SetLocalPosition({0, 0, 1.8f});
                colliders.push_back(area->AddComponent<BoxCollider>(Vector3{3, 1, 2.5f}, Vector3{}, true));
                area->AddComponent<Listener>();
            }
            for (int i = 0; i < 20; ++i) {
                auto* zone = place("BuyZone");
                colliders.push_back(
                    zone->AddComponent<BoxCollider>(Vector3{2.5f, 0.2f, 2.5f}, Vector3{}, true));
                zone->AddComponent<Listener>();
            }
            for (int i = 0; i < 150; ++i)
                colliders.push_back(place("Prop")->AddComponent<BoxCollider>(Vector3{0.6f, 0.8f, 0.6f}));
            for (int i = 0; i < 50; ++i) {
                auto* who = place("Character");
                colliders.push_back(who->AddComponent<CapsuleCollider>(0.35f, 1.8f));
                who->AddComponent<Listener>();
                // A random heading over the full circle; the unit vector times 3 gives every
                // walker the same speed.
                float a = u(rng) * 6.2831853f;
                walkers.push_back({who->transform(), Vector3{std::cos(a), 0, std::sin(a)} * 3.0f});
            }
        }
    }
    // Moves each walker and turns it back at the edge of the floor, one axis at a time. The step
    // is tried first and then taken with the corrected velocity: with half = 24, x = 23.98, a
    // velocity of 3 and dt = 0.02, the trial gives 24.04, so the velocity becomes -3 and x ends at
    // 23.92.
    void Walk(float dt) {
        for (Walker& w : walkers) {
            Vector3 next = w.t->position() + w.velocity * dt;
            if (std::fabs(next.x) > half) w.velocity.x = -w.velocity.x;
            if (std::fabs(next.z) > half) w.velocity.z = -w.velocity.z;
            w.t->SetPosition(w.t->position() + w.velocity * dt);
        }
    }
};

void BM_TriggerStepBusyMart(benchmark::State& state) {
    Runtime::Get().Reset();
    Mart mart(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) {  // settle: pairs exist, buffers sized
        mart.Walk(0.02f);
        Physics::Simulate();
    }
    // Read after the settling steps, so that the first growth of the buffers is not charged to the
    // measured ones.
    size_t allocsBefore = BenchAllocations::Count();
    for (auto _ : state) {
        mart.Walk(0.02f);
        Physics::Simulate();
    }
    // These figures describe the last step only, while allocs/step is an average over all timed
    // steps.
    Physics::Stats s = Physics::LastStepStats();
    state.counters["colliders"] = s.colliders;
    state.counters["candidates"] = s.candidatePairs;
    state.counters["overlaps"] = s.overlaps;
    state.counters["allocs/step"] = static_cast<double>(BenchAllocations::Count() - allocsBefore) /
                                    static_cast<double>(state.iterations());
    Runtime::Get().Reset();
}
BENCHMARK(BM_TriggerStepBusyMart)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// The same scene tested pair by pair, for comparison with the grid.
void BM_BruteForcePairsBusyMart(benchmark::State& state) {
    Runtime::Get().Reset();
    Mart mart(static_cast<int>(state.range(0)));
    std::vector<WorldShape> shapes(mart.colliders.size());
    std::vector<Bounds> boxes(mart.colliders.size());
    int overlaps = 0;
    for (auto _ : state) {
        mart.Walk(0.02f);
        // The characters have moved, so shapes and bounds are refreshed before any pair is tested;
        // the vectors were sized beforehand and are only overwritten here.
        for (size_t i = 0; i < shapes.size(); ++i) {
            shapes[i] = mart.colliders[i]->GetWorldShape();
            boxes[i] = shapes[i].ComputeBounds();
        }
        overlaps = 0;
        // Starting j at i + 1 visits each pair once and never pairs a collider with itself: 300
        // colliders give 300 * 299 / 2 = 44850 pairs.
        for (size_t i = 0; i < shapes.size(); ++i)
            for (size_t j = i + 1; j < shapes.size(); ++j) {
                // Two solid colliders raise no trigger messages, so a pair counts only if at least
                // one side is a trigger.
                if (!mart.colliders[i]->isTrigger && !mart.colliders[j]->isTrigger) continue;
                // The cheap bounds test comes first and spares most distant pairs the exact shape
                // test.
                if (boxes[i].Intersects(boxes[j]) && Overlaps(shapes[i], shapes[j])) ++overlaps;
            }
        benchmark::DoNotOptimize(overlaps);
    }
    state.counters["overlaps"] = overlaps;
    Runtime::Get().Reset();
}
BENCHMARK(BM_BruteForcePairsBusyMart)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Runtime::Get().Reset();
    Mart mart(1);
    std::vector<Collider*> hits;
    float x = 0;
    for (auto _ : state) {
        // Sweeps the query across the floor in steps of 0.37 and jumps back to -20 once x has
        // passed 20, so the timing averages over crowded and empty spots.
        x = x > 20 ? -20 : x + 0.37f;
        Physics::OverlapSphere({x, 0, 0}, 3.0f, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);
}  // namespace
