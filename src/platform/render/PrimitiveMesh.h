#pragma once
// The generated meshes every scene is built from. Each kind is generated once, on first use, and
// shared. Sizes are unit sized so a draw's scale is the object's size in world units:
//   Box, RoundedBox   1 x 1 x 1, centred
//   Sphere            diameter 1, centred
//   Cylinder          diameter 1, height 1, centred, flat caps
//   Cone              base diameter 1 at y = -0.5, tip at y = +0.5
//   Capsule           diameter 1, height 2 (a standing pill), centred
//   Plane, Disc       1 x 1 square / diameter-1 disc in the XZ plane, facing up (+y)
//   Quad              1 x 1 square in the XY plane, facing -z (towards a camera looking along +z)
//   Wedge             1 x 1 x 1, centred: a triangle in plan (base along -z, point at +z), flat faces
// Triangles wind so that cross(b - a, c - a) points out of the surface.
//
// Curved kinds come in MeshDetailLevels tessellations, 0 the finest: the renderer draws coarser
// ones for what covers few pixels (and the coarsest for the shadow map). Flat-faced kinds are
// the same at every level (HasDetailLevels says which are not).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Engine::Render {

enum class PrimitiveKind : uint8_t {
    Box,
    RoundedBox,
    Sphere,
    Cylinder,
    Cone,
    Capsule,
    Plane,
    Disc,
    Quad,
    Wedge,
    Count
};
inline constexpr int PrimitiveKindCount = static_cast<int>(PrimitiveKind::Count);
inline constexpr int MeshDetailLevels = 4;

const char* PrimitiveKindName(PrimitiveKind kind);
// Whether the kind's detail levels differ (curved surfaces); the others are one mesh.
constexpr bool HasDetailLevels(PrimitiveKind kind) {
    return kind != PrimitiveKind::Box && kind != PrimitiveKind::Plane && kind != PrimitiveKind::Quad;
}

struct MeshVertex {
    Vector3 position;
    Vector3 normal;  // unit length
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangle list
};

namespace PrimitiveMesh {
// The cached mesh of a kind at a detail level (built on first call; safe to call from any
// thread). Levels out of range are clamped.
const MeshData& Get(PrimitiveKind kind, int detail = 0);
// A freshly generated mesh (what Get caches).
MeshData Generate(PrimitiveKind kind, int detail = 0);
}  // namespace PrimitiveMesh

}  // namespace Engine::Render
