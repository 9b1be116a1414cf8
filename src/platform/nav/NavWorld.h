#pragma once
// One map's navigation: the mesh with its dynamic obstacles and the crowd walking it, advanced
// together once per frame (tile rebuilds first, so agents plan on the current mesh).
#include <string>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavTypes.h"

namespace Engine {

class NavWorld {
public:
    NavWorld() : crowd(mesh) {}

    // Builds the mesh (dropping every agent and dynamic obstacle); false with LastError() on bad input.
    bool Build(const NavMeshBuildInput& input, const NavSettings& settings = {});
    bool IsBuilt() const { return mesh.IsBuilt(); }
    const std::string& LastError() const { return mesh.LastError(); }

    // Bounded tile rebuilds for obstacle changes, then the crowd.
    void Update(float dt);

    bool SamplePosition(Vector3 point, float maxDistance, NavHit* hit) const {
        return mesh.SampleNearest(point, maxDistance, hit);
    }

    NavMesh& Mesh() { return mesh; }
    const NavMesh& Mesh() const { return mesh; }
    NavCrowd& Crowd() { return crowd; }
    const NavCrowd& Crowd() const { return crowd; }

private:
    NavMesh mesh;
    NavCrowd crowd;
};

}  // namespace Engine
