#pragma once
// The navigation mesh of one map: built once at map load from the floor and the static obstacles,
// as a tiled mesh behind a tile cache so that dynamic obstacles (doors, barriers, stations that
// appear) can be switched on and off while playing. A switch only queues work; UpdateTiles
// rebuilds a bounded number of the touched tiles per call, so no frame pays for a whole rebuild.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavTypes.h"

namespace Engine {

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces any previous mesh and drops every dynamic obstacle. On failure the mesh is empty,
    // LastError() says why, and every query answers "nothing here".
    bool Build(const NavMeshBuildInput& input, const NavSettings& settings = {});
    void Clear();
    bool IsBuilt() const;
    const std::string& LastError() const;
    const NavSettings& Settings() const;

    // Dynamic obstacles: boxes kept clear by the agent radius, like static ones. Changes reach the
    // mesh through UpdateTiles. AddObstacle fails (empty id) for a bad box or when the obstacle
    // budget (NavSettings::maxObstacles pieces) is spent.
    NavObstacleId AddObstacle(const NavBox& box, bool enabled = true);
    bool SetObstacleEnabled(NavObstacleId id, bool enabled);
    bool IsObstacleEnabled(NavObstacleId id) const;
    bool RemoveObstacle(NavObstacleId id);
    // True when every obstacle change so far is reflected in the mesh.
    bool IsUpToDate() const;

    // Rebuilds at most maxTileRebuilds tiles for pending obstacle changes; returns how many
    // tile-cache steps ran (0 when there was nothing to do).
    int UpdateTiles(int maxTileRebuilds);
    // Rebuilds until up to date (map load, tests).
    void FlushTiles();
    // Goes up whenever tiles were rebuilt: polygon references from before may be stale.
    std::uint32_t ChangeCount() const;
    // Goes up with every Build or Clear.
    std::uint32_t BuildCount() const;

    // Nearest point of this mesh within maxDistance of point (any area); false when there is none.
    bool SampleNearest(Vector3 point, float maxDistance, NavHit* hit) const;
    // The same on the mesh of the loaded map (NavMeshSurface::Active()), as game code asks it;
    // false when no map mesh is built.
    static bool SamplePosition(Vector3 point, float maxDistance, NavHit* hit);
    // How far point lies outside the mesh's bounding box (0 inside; infinity when not built).
    float DistanceToBounds(Vector3 point) const;

    int TileCount() const;
    int PolygonCount() const;

    // The corners of a walkable path from `start` to `end`, for a walker that steers itself. Each
    // end is first put on the nearest polygon within its search half extents; a target out of reach
    // gives the path to the point nearest it on the last polygon reached. The first corner is the
    // start on the mesh. At most kMaxPathPolygons polygons and kMaxPathCorners corners. False,
    // with `corners` empty, when there is no mesh or either end has no polygon in reach.
    static constexpr int kMaxPathPolygons = 256;
    static constexpr int kMaxPathCorners = 64;
    bool FindCorners(Vector3 start, Vector3 end, Vector3 startExtent, Vector3 endExtent,
                     std::vector<Vector3>& corners) const;

private:
    friend struct NavMeshDetour;  // the crowd's way to Detour's objects (NavMeshDetour.h)
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
