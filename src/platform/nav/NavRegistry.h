#pragma once
// The enabled navigation components, for the navigation phase (not part of the public API).
// Components add themselves when enabled and leave when disabled or destroyed.
#include <vector>

namespace Engine {
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
}  // namespace Engine

namespace Engine::NavRegistry {

void Add(NavMeshSurface* s);
void Remove(NavMeshSurface* s);
void Add(NavMeshAgent* a);
void Remove(NavMeshAgent* a);
void Add(NavMeshObstacle* o);
void Remove(NavMeshObstacle* o);

const std::vector<NavMeshSurface*>& Surfaces();
const std::vector<NavMeshAgent*>& Agents();
const std::vector<NavMeshObstacle*>& Obstacles();

// Joins the navigation phase to the frame loop unless it is there already.
void EnsureInstalled();

}  // namespace Engine::NavRegistry
