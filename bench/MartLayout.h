#pragma once
// The supermarket-sized layout the navigation benchmarks walk: a 40 x 60 floor with 20 shelves in
// five columns, and a small deterministic generator for points in the aisles at either end.
#include <cstdint>

#include "platform/nav/NavWorld.h"

namespace BenchMart {

inline Engine::NavMeshBuildInput Shelves() {
    Engine::NavMeshBuildInput in;
    in.AddFloorRect({0, 0, 0}, {40, 60});
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 4; ++row)
            in.AddObstacle(
                {{-14.0f + 7.0f * static_cast<float>(col), 1, -18.0f + 12.0f * static_cast<float>(row)},
                 {0.6f, 1, 4.0f},
                 0});
    return in;
}

struct Lcg {
    std::uint32_t state;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Between the shelf columns, at the north or south end of the mart.
inline Engine::Vector3 AisleEnd(Lcg& rng, bool north) {
    const float x =
        -17.5f + 7.0f * static_cast<float>(static_cast<int>(rng.Next(0, 5.99f))) + rng.Next(-1.5f, 1.5f);
    return {x, 0, north ? rng.Next(25.5f, 28.5f) : rng.Next(-28.5f, -25.5f)};
}

}  // namespace BenchMart
