#pragma once
// The navigation part of a map's environment: the walkable floor rectangle with the walls cut out
// of it, built into a NavMeshSurface under the map's root. Stations that block walking (shelves,
// desks) carry their own NavMeshObstacle; the surface cuts in those standing at the map's first
// frame before anything walks.
#include "platform/nav/NavMeshBuildInput.h"
#include "state/map/MapKinds.h"

namespace Maps {

// The floor and walls of `map` as navigation input.
Engine::NavMeshBuildInput NavigationInput(const MapDefinition& map);
// Adds a "Navigation" object with the map's surface under ctx.root; a floor that cannot be built
// (a map too narrow to walk) throws MapError naming the file.
void BuildNavigation(const MapDefinition& map, BuildContext& ctx);

}  // namespace Maps
