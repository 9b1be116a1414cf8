/*
 * Checks the built-in meshes at every detail level: valid indices, unit normals, bounds, winding,
 * watertight surfaces and cost. The Shapes table drives the first two tests, giving each kind's
 * expected box and whether its surface encloses a volume. Meshes come from PrimitiveMesh::Get,
 * which hands back a reference to a cached mesh, so the tests only read them. Quantise turns
 * positions or normals into exact map keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/PrimitiveMesh.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

struct Shape {
    PrimitiveKind kind;
    Vector3 min, max;  // documented bounds
    bool closed;
};
// Needs one row for each kind, since the first test compares its length with PrimitiveKindCount.
// Plane, Disc and Quad are flat sheets with a free border, so they are not closed.
const Shape Shapes[] = {
    {PrimitiveKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveKind::RoundedBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveKind::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveKind::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {PrimitiveKind::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
    {PrimitiveKind::Disc, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
    {PrimitiveKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    {PrimitiveKind::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
};

using Key = std::tuple<long, long, long>;
// Rounds to a grid of 0.0001, so 0.5 becomes 5000 and tiny float differences around it vanish.
Key Quantise(Vector3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

}  // namespace

TEST(PrimitiveMesh, EveryKindIsWellFormed) {
    ASSERT_EQ(std::size(Shapes), size_t(PrimitiveKindCount));
    for (int detail = 0; detail < MeshDetailLevels; ++detail)
        for (const Shape& s : Shapes) {
            SCOPED_TRACE(std::string(PrimitiveKindName(s.kind)) + " detail " + std::to_string(detail));
            const MeshData& m = PrimitiveMesh::Get(s.kind, detail);
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            // These are ASSERTs because the loops below use the indices without a further check.
            for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());

            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (const MeshVertex& v : m.vertices) {
                EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
                lo = Vector3::Min(lo, v.position);
                hi = Vector3::Max(hi, v.position);
            }
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(lo[a], s.min[a], 1e-4f) << "axis " << a;
                EXPECT_NEAR(hi[a], s.max[a], 1e-4f) << "axis " << a;
            }

            // Winding: each triangle's geometric normal agrees with its vertices' normals, and no
            // triangle is degenerate.
            int wrong = 0;
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                                 &c = m.vertices[m.indices[t + 2]];
                Vector3 g = Vector3::Cross(b.position - a.position, c.position - a.position);
                EXPECT_GT(g.sqrMagnitude(), 1e-12f);
                // The cross product follows the order a, b, c, so swapping two corners flips its
                // sign. Summing the three vertex normals gives the overall facing even on curved
                // shapes, and a dot of exactly 0 counts as wrong too.
                if (Vector3::Dot(g, a.normal + b.normal + c.normal) <= 0) ++wrong;
            }
            EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
        }
}

TEST(PrimitiveMesh, SolidsAreClosedWithConsistentlyWoundEdges) {
    // In a closed, consistently wound surface every edge (by position) is used exactly once in
    // each direction. A gap, a flipped triangle or an overlap breaks that.
    for (int detail = 0; detail < MeshDetailLevels; ++detail)
        for (const Shape& s : Shapes) {
            if (!s.closed) continue;
            SCOPED_TRACE(std::string(PrimitiveKindName(s.kind)) + " detail " + std::to_string(detail));
            const MeshData& m = PrimitiveMesh::Get(s.kind, detail);
            std::map<std::pair<Key, Key>, int> directed;
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                for (int e = 0; e < 3; ++e) {
                    // Compares places rather than indices, because a hard corner has several
                    // vertices at one position, one per face normal.
                    Key a = Quantise(m.vertices[m.indices[t + size_t(e)]].position);
                    Key b = Quantise(m.vertices[m.indices[t + size_t((e + 1) % 3)]].position);
                    ASSERT_NE(a, b);
                    ++directed[{a, b}];
                }
            }
            int bad = 0;
            for (const auto& [edge, count] : directed) {
                // A box has 12 triangles and so 36 directed edges, which pair up into 18. Using
                // find keeps the lookup from adding entries to the map being walked.
                auto back = directed.find({edge.second, edge.first});
                if (count != 1 || back == directed.end() || back->second != 1) ++bad;
            }
            EXPECT_EQ(bad, 0);
        }
}

TEST(PrimitiveMesh, BoxHasHardFacesAndMeshesAreCachedOnce) {
    const MeshData& box = PrimitiveMesh::Get(PrimitiveKind::Box);
    // 6 faces of 4 corners make 24 vertices, and 2 triangles of 3 indices for each face make 36.
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    // Each face's four corners share the face's normal, so edges stay sharp.
    std::map<Key, int> normals;
    for (const MeshVertex& v : box.vertices) ++normals[Quantise(v.normal)];
    EXPECT_EQ(normals.size(), 6u);
    for (const auto& [n, count] : normals) EXPECT_EQ(count, 4);
    EXPECT_EQ(&PrimitiveMesh::Get(PrimitiveKind::Sphere), &PrimitiveMesh::Get(PrimitiveKind::Sphere));
    // The rounded box's normals turn smoothly: the corner vertices point diagonally.
    const MeshData& rounded = PrimitiveMesh::Get(PrimitiveKind::RoundedBox);
    bool diagonal = false;
    // An exact diagonal has about 0.577 in each component, so 0.5 leaves some slack while a flat
    // face's normal such as (1, 0, 0) fails.
    for (const MeshVertex& v : rounded.vertices)
        if (std::fabs(v.normal.x) > 0.5f && std::fabs(v.normal.y) > 0.5f && std::fabs(v.normal.z) > 0.5f)
            diagonal = true;
    EXPECT_TRUE(diagonal);
}

TEST(PrimitiveMesh, CoarserDetailLevelsCostFewerTriangles) {
    // What the renderer saves on small and shadow-only draws; the curved kinds must get cheaper.
    for (PrimitiveKind kind : {PrimitiveKind::RoundedBox, PrimitiveKind::Sphere, PrimitiveKind::Cylinder,
                               PrimitiveKind::Cone, PrimitiveKind::Capsule, PrimitiveKind::Disc}) {
        SCOPED_TRACE(PrimitiveKindName(kind));
        for (int detail = 1; detail < MeshDetailLevels; ++detail)
            EXPECT_LE(PrimitiveMesh::Get(kind, detail).indices.size(),
                      PrimitiveMesh::Get(kind, detail - 1).indices.size());
        // Neighbouring levels may be equal in size, but the coarsest must use less than half the
        // indices of the finest.
        EXPECT_LT(PrimitiveMesh::Get(kind, MeshDetailLevels - 1).indices.size() * 2,
                  PrimitiveMesh::Get(kind, 0).indices.size());
    }
    EXPECT_EQ(PrimitiveMesh::Get(PrimitiveKind::Box, MeshDetailLevels - 1).indices.size(), 36u);
    // A level past the end is clamped to the coarsest one, down to the same cached object.
    EXPECT_EQ(&PrimitiveMesh::Get(PrimitiveKind::Sphere, 99),
              &PrimitiveMesh::Get(PrimitiveKind::Sphere, MeshDetailLevels - 1));
}
