/*
 * Turns a map's floor rectangle and walls into navigation input, then builds the surface from it
 * under the map root. A build failure becomes a MapError, on which BuildMap destroys the root.
 */
#include "state/map/MapNavigation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshSurface.h"

namespace Maps {

Engine::NavMeshBuildInput NavigationInput(const MapDefinition& map) {
    Engine::NavMeshBuildInput in;
    const Engine::Vector2 size = map.floorMax - map.floorMin;
    const Engine::Vector2 mid = (map.floorMin + map.floorMax) * 0.5f;
    in.AddFloorRect({mid.x, 0, mid.y}, size);
    for (const Wall& w : map.walls) {
        const Engine::Vector2 d = w.to - w.from;
        const float length = d.magnitude();
        // A wall whose ends coincide has no direction to take a yaw from, so it adds no obstacle.
        if (length <= 0) continue;
        const Engine::Vector2 c = (w.from + w.to) * 0.5f;
        // The box's own x runs along the wall; yaw turns +x towards -z.
        const float yaw = std::atan2(-d.y, d.x) * Engine::Mathf::Rad2Deg;
        // The box takes its centre and half extents, so a 2.5 high wall is centred at 1.25 and
        // stands on the floor. A wall from (0, 0) to (0, 4) gets yaw -90, which points its x along
        // +z.
        in.AddObstacle(
            {{c.x, w.height * 0.5f, c.y}, {length * 0.5f, w.height * 0.5f, w.thickness * 0.5f}, yaw});
    }
    return in;
}

void BuildNavigation(const MapDefinition& map, BuildContext& ctx) {
    Engine::GameObject* go = Engine::GameObject::Create("Navigation", ctx.root->transform());
    auto* surface = go->AddComponent<Engine::NavMeshSurface>();
    if (!surface->BuildFromInput(NavigationInput(map)))
        throw MapError(map.file + ": floor: no walkable navigation mesh: " + surface->LastError());
}

}  // namespace Maps
