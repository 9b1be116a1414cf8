/*
 * Keeps one map's mesh and crowd in step, through builds and through frames.
 */
#include "platform/nav/NavWorld.h"

namespace Engine {

bool NavWorld::Build(const NavMeshBuildInput& input, const NavSettings& settings) {
    const bool ok = mesh.Build(input, settings);
    // Runs after a failed build too, so no agent outlives the old mesh.
    crowd.Reset();
    return ok;
}

void NavWorld::Update(float dt) {
    if (!mesh.IsBuilt()) return;
    mesh.UpdateTiles(mesh.Settings().maxTileRebuildsPerUpdate);
    crowd.Update(dt);
}

}  // namespace Engine
