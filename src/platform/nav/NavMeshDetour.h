#pragma once
// Detour's objects behind a NavMesh, for the crowd in this folder only: nothing outside the
// navigation code sees Detour (game code asks NavMesh, NavMeshAgent and NavCrowd).
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

class NavMesh;

struct NavMeshDetour {
    // Null when the mesh is not built.
    static dtNavMesh* Mesh(const NavMesh& mesh);
    static dtNavMeshQuery* Query(const NavMesh& mesh);
    static const dtQueryFilter* WalkFilter(const NavMesh& mesh);
};

}  // namespace Engine
