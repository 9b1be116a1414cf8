/*
 * Collects floor pieces into one shared vertex list and one index list, and checks the result
 * before a mesh is built from it. Each floor method appends its vertices and shifts its indices
 * past those already stored, so pieces can be added in any sequence. Adding checks nothing;
 * Validate reads the finished lists and reports the first problem.
 */
#include "platform/nav/NavMeshBuildInput.h"

#include <cmath>

#include "platform/nav/NavGeometry.h"

namespace Engine {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void NavMeshBuildInput::AddFloorRect(Vector3 center, Vector2 size, float yawDegrees) {
    Vector3 corners[4];
    NavGeometry::RectCorners(center, size.x * 0.5f, size.y * 0.5f, yawDegrees, corners);
    // Taken before the insert, so it is the index of the first new corner.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners, corners + 4);
    // Two triangles share the diagonal from corner 0 to corner 2: with base 4 they are 4,5,6 and
    // 4,6,7.
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavMeshBuildInput::AddFloorTriangle(Vector3 a, Vector3 b, Vector3 c) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavMeshBuildInput::AddFloorMesh(const std::vector<Vector3>& verts, const std::vector<int>& tris) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    // A negative index stays unshifted so Validate still rejects it; with base 4, shifting -1
    // would give 3, a vertex of an earlier piece.
    for (int i : tris) triangles.push_back(i < 0 ? i : base + i);
}

std::string NavMeshBuildInput::Validate() const {
    if (triangles.empty()) return "no walkable floor: add at least one floor rectangle or triangle";
    if (triangles.size() % 3 != 0)
        return "floor triangle list has " + std::to_string(triangles.size()) +
               " indices, not a multiple of three";
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!Finite(vertices[i])) return "floor vertex " + std::to_string(i) + " is not a finite point";
    for (size_t i = 0; i < triangles.size(); ++i) {
        int v = triangles[i];
        if (v < 0 || static_cast<size_t>(v) >= vertices.size())
            return "floor triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(v) +
                   ", but there are " + std::to_string(vertices.size()) + " vertices";
    }
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const NavBox& b = obstacles[i];
        if (!Finite(b.center) || !Finite(b.halfExtents) || !std::isfinite(b.yawDegrees))
            return "obstacle " + std::to_string(i) + " has a non-finite centre, size or yaw";
        // Zero is accepted. NaN would pass these comparisons, so the finite check comes first.
        if (b.halfExtents.x < 0 || b.halfExtents.y < 0 || b.halfExtents.z < 0)
            return "obstacle " + std::to_string(i) + " has a negative size";
    }
    return {};
}

}  // namespace Engine
