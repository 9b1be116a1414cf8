#pragma once
// What a navigation mesh is built from: the map's walkable floor as triangles (rectangles are
// two of them) and the static obstacles standing on it. Obstacles are cut out of the floor, with
// the agent radius kept clear around them.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavTypes.h"

namespace Engine {

class NavMeshBuildInput {
public:
    // A flat rectangle: size.x along the rectangle's own x, size.y along its own z.
    void AddFloorRect(Vector3 center, Vector2 size, float yawDegrees = 0);
    void AddFloorTriangle(Vector3 a, Vector3 b, Vector3 c);
    void AddObstacle(const NavBox& box) { obstacles.push_back(box); }

    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<int>& Triangles() const { return triangles; }  // three indices per triangle
    const std::vector<NavBox>& Obstacles() const { return obstacles; }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // Appends raw indexed triangles (e.g. from a map's floor mesh); indices are checked at build.
    void AddFloorMesh(const std::vector<Vector3>& verts, const std::vector<int>& tris);

    // Empty when the input can be built; otherwise a message naming the first problem.
    std::string Validate() const;

private:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<NavBox> obstacles;
};

}  // namespace Engine
