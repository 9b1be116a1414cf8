#pragma once
// Shared fixture of the navigation tests: a world built from a floor and boxes, a frame loop, and
// an independent footprint test (through the engine's own rotation, not the navigation code).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Math.h"
#include "platform/nav/NavWorld.h"

namespace NavTestSupport {

using namespace Engine;

constexpr float kDt = 1.0f / 60.0f;

// True when p lies inside the box's footprint (xz), grown by margin.
inline bool InFootprint(const NavBox& b, Vector3 p, float margin = 0) {
    Vector3 local = Quaternion::Euler(0, -b.yawDegrees, 0) * Vector3{p.x - b.center.x, 0, p.z - b.center.z};
    return std::fabs(local.x) < b.halfExtents.x + margin && std::fabs(local.z) < b.halfExtents.z + margin;
}

// World point of a box-local xz offset.
inline Vector3 BoxPoint(const NavBox& b, float lx, float lz) {
    Vector3 w = Quaternion::Euler(0, b.yawDegrees, 0) * Vector3{lx, 0, lz};
    return {b.center.x + w.x, 0, b.center.z + w.z};
}

class NavFixture : public ::testing::Test {
protected:
    NavWorld world;
    NavMeshBuildInput input;
    NavSettings settings;

    NavCrowd& Crowd() { return world.Crowd(); }
    NavMesh& Mesh() { return world.Mesh(); }

    void Floor(float sizeX = 20, float sizeZ = 20) { input.AddFloorRect({0, 0, 0}, {sizeX, sizeZ}); }
    void Build() { ASSERT_TRUE(world.Build(input, settings)) << world.LastError(); }

    NavAgentId Walker(Vector3 at, NavAgentControl control = NavAgentControl::Crowd) {
        NavAgentId id = Crowd().AddAgent(at, 0.4f, 2.0f, 3.5f, 8.0f, control);
        EXPECT_TRUE(id);
        return id;
    }

    // Runs frames until done() or the time runs out; each() sees every frame. Returns frames run.
    int Run(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames; ++i) {
            world.Update(kDt);
            if (each) each();
            if (done && done()) return i + 1;
        }
        return frames;
    }
    int RunUntilArrived(NavAgentId id, float seconds, const std::function<void()>& each = {}) {
        return Run(
            seconds, [&] { return Crowd().HasArrived(id); }, each);
    }
};

}  // namespace NavTestSupport
