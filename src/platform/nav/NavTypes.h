#pragma once
// Value types shared by the navigation layer: ids, obstacle boxes, sample hits and the settings
// the mesh is cut with. Coordinates are engine world units, y up; yaw in degrees about +y, turning
// +z (forward) towards +x, as the engine's transforms do.
#include <cstdint>

#include "platform/core/Math.h"

namespace Engine {

// Handles that read as empty (false) when never assigned; ids are never reused within a world
// build, so a stale id simply stops resolving.
struct NavAgentId {
    std::uint32_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const NavAgentId&) const = default;
};

struct NavObstacleId {
    std::uint32_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const NavObstacleId&) const = default;
};

// A box standing on the floor: centre, half extents (x, y, z) and a turn about y.
struct NavBox {
    Vector3 center;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float yawDegrees = 0;
};

struct NavHit {
    Vector3 position;
    float distance = 0;
};

// How an agent is moved: the crowd steers it to a destination, or game code moves it directly
// (the joystick-driven player). Direct agents never pathfind, but crowd agents still see and avoid
// them, and the crowd never pushes them.
enum class NavAgentControl : std::uint8_t { Crowd, Direct };

struct NavSettings {
    // Voxel grid the floor is rasterised into.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int tileSize = 32;  // cells per tile side; a dynamic obstacle rebuilds only the tiles it touches
    // The character the mesh is cut for: the walkable area keeps agentRadius clear of walls.
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45.0f;  // degrees
    float edgeMaxError = 1.3f;    // contour simplification, in cells
    // Run time.
    int maxObstacles = 1024;           // tile-cache pieces (large boxes are cut into several)
    int maxTileRebuildsPerUpdate = 4;  // bounds the work an obstacle switch costs per frame
    int maxAgents = 256;               // a large mart: 200 customers, its workers, the player and a thief
    float maxAgentRadius = 1.0f;
    float destinationSnapDistance = 4.0f;  // how far SetDestination looks for the mesh
    int avoidanceQuality = 2;              // 0 (cheapest) .. 3 (best)
};

}  // namespace Engine
