#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace Engine::Render {

namespace {

constexpr float TwoPi = Mathf::PI * 2.0f;

uint16_t AddVertex(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back({p, n.normalized(), uv});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

void AddTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// Triangulates a (rows + 1) x (cols + 1) block of vertices laid out row by row from `first`.
// With `flip` the diagonal pairs are emitted the other way round, for parametrisations whose
// (u, v) directions make a left-handed frame with the outward normal.
void AddGrid(MeshData& m, uint16_t first, int rows, int cols, bool flip) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto at = [&](int rr, int cc) { return static_cast<uint16_t>(first + rr * (cols + 1) + cc); };
            uint16_t a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
            if (flip) {
                AddTriangle(m, a, e, b);
                AddTriangle(m, a, d, e);
            } else {
                AddTriangle(m, a, b, e);
                AddTriangle(m, a, e, d);
            }
        }
    }
}

struct Face {
    Vector3 normal, u, v;  // u x v = normal
};
constexpr std::array<Face, 6> BoxFaces{{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

// Box face grids: `coords` are the positions along u and v (from -0.5 to 0.5). With a bevel radius
// the grid points are pulled onto the rounded surface and take its normal.
MeshData BuildBox(const std::vector<float>& coords, float bevel) {
    MeshData m;
    int n = static_cast<int>(coords.size());
    float inner = 0.5f - bevel;
    for (int fi = 0; fi < 6; ++fi) {
        const Face& f = BoxFaces[static_cast<size_t>(fi)];
        uint16_t first = static_cast<uint16_t>(m.vertices.size());
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                Vector3 p = f.normal * 0.5f + f.u * coords[static_cast<size_t>(c)] +
                            f.v * coords[static_cast<size_t>(r)];
                Vector3 normal = f.normal;
                if (bevel > 0) {
                    Vector3 core{Mathf::Clamp(p.x, -inner, inner), Mathf::Clamp(p.y, -inner, inner),
                                 Mathf::Clamp(p.z, -inner, inner)};
                    normal = (p - core).normalized();
                    p = core + normal * bevel;
                }
                Vector2 uv{coords[static_cast<size_t>(c)] + 0.5f, coords[static_cast<size_t>(r)] + 0.5f};
                AddVertex(m, p, normal, uv);
            }
        }
        // Rows run along v, columns along u; u x v = normal, so the unflipped order faces out.
        AddGrid(m, first, n - 1, n - 1, false);
    }
    return m;
}

MeshData Box() {
    return BuildBox({-0.5f, 0.5f}, 0.0f);
}

// Tessellation per detail level (0 full, then coarser for things that cover few pixels).
struct Detail {
    int bevelSteps;  // rounded box: segments per rounded edge
    int rings;       // sphere: latitude rings; capsule: rings per cap
    int segments;    // around the y axis
    int discSegments;
    bool bevel;  // rounded box: false draws a plain box (a few pixels, or a shadow: no bevel shows)
};
constexpr std::array<Detail, MeshDetailLevels> Details{
    {{2, 16, 32, 48, true}, {1, 10, 20, 24, true}, {1, 6, 12, 12, true}, {1, 4, 8, 8, false}}};

MeshData RoundedBox(const Detail& detail) {
    constexpr float radius = 0.1f;
    // Segments per rounded edge: enough for smooth normals, cheap to draw.
    const int steps = detail.bevelSteps;
    // Points at equal angles around each rounded edge: tan spacing on the flat face.
    std::vector<float> coords;
    for (int i = 0; i <= steps; ++i) {
        float theta = (Mathf::PI / 4) * (1.0f - static_cast<float>(i) / steps);
        coords.push_back(-0.5f + radius * (1.0f - std::tan(theta)));
    }
    for (int i = steps; i >= 0; --i) coords.push_back(-coords[static_cast<size_t>(i)]);
    return BuildBox(coords, radius);
}

// A surface of revolution about y: `profile` points (radius, y) with their (radial, y) normals,
// from bottom to top; each becomes a ring of `segments` + 1 vertices (the seam is duplicated).
struct ProfilePoint {
    float radius, y, normalRadial, normalY, v;
};
void AddRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (const ProfilePoint& pp : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = TwoPi * static_cast<float>(s) / segments;
            float ca = std::cos(a), sa = std::sin(a);
            Vector3 p{pp.radius * ca, pp.y, pp.radius * sa};
            Vector3 n{pp.normalRadial * ca, pp.normalY, pp.normalRadial * sa};
            AddVertex(m, p, n, {static_cast<float>(s) / segments, pp.v});
        }
    }
    // Columns turn from +x towards +z and rows climb +y; (+z) x (+y) points inwards at +x, so flip.
    AddGrid(m, first, static_cast<int>(profile.size()) - 1, segments, true);
}

// A flat disc at height y facing up (+1) or down (-1).
void AddCap(MeshData& m, float y, float radius, int segments, float facing) {
    uint16_t centre = AddVertex(m, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = TwoPi * static_cast<float>(s) / segments;
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0},
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        auto a = static_cast<uint16_t>(first + s), b = static_cast<uint16_t>(first + s + 1);
        // Turning from +x towards +z runs clockwise seen from above: (+x) x (+z) = -y.
        if (facing > 0)
            AddTriangle(m, centre, b, a);
        else
            AddTriangle(m, centre, a, b);
    }
}

MeshData Sphere(const Detail& detail) {
    MeshData m;
    const int rings = detail.rings, segments = detail.segments;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float lat = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / rings;
        profile.push_back({0.5f * std::cos(lat), 0.5f * std::sin(lat), std::cos(lat), std::sin(lat),
                           static_cast<float>(r) / rings});
    }
    AddRevolution(m, profile, segments);
    return m;
}

MeshData Capsule(const Detail& detail) {
    MeshData m;
    const int capRings = std::max(2, detail.rings / 2), segments = detail.segments;
    std::vector<ProfilePoint> profile;
    // Bottom hemisphere centred at y = -0.5, then the top one at +0.5; the two equator rings
    // bound the straight middle.
    for (int r = 0; r <= capRings; ++r) {
        float lat = -Mathf::PI / 2 + (Mathf::PI / 2) * static_cast<float>(r) / capRings;
        float y = -0.5f + 0.5f * std::sin(lat);
        profile.push_back({0.5f * std::cos(lat), y, std::cos(lat), std::sin(lat), (y + 1.0f) / 2.0f});
    }
    for (int r = 0; r <= capRings; ++r) {
        float lat = (Mathf::PI / 2) * static_cast<float>(r) / capRings;
        float y = 0.5f + 0.5f * std::sin(lat);
        profile.push_back({0.5f * std::cos(lat), y, std::cos(lat), std::sin(lat), (y + 1.0f) / 2.0f});
    }
    AddRevolution(m, profile, segments);
    return m;
}

MeshData Cylinder(const Detail& detail) {
    MeshData m;
    const int segments = detail.segments;
    AddRevolution(m, {{0.5f, -0.5f, 1, 0, 0}, {0.5f, 0.5f, 1, 0, 1}}, segments);
    AddCap(m, 0.5f, 0.5f, segments, 1.0f);
    AddCap(m, -0.5f, 0.5f, segments, -1.0f);
    return m;
}

MeshData Cone(const Detail& detail) {
    MeshData m;
    const int segments = detail.segments;
    // Slant normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised. The tip ring has
    // radius 0 so each slice gets its own tip normal; its zero-area half-quads are dropped later.
    float nl = std::sqrt(1.0f + 0.25f);
    AddRevolution(m, {{0.5f, -0.5f, 1 / nl, 0.5f / nl, 0}, {0.0f, 0.5f, 1 / nl, 0.5f / nl, 1}}, segments);
    AddCap(m, -0.5f, 0.5f, segments, -1.0f);
    return m;
}

MeshData Plane() {
    MeshData m;
    // Columns along +x, rows along +z: (+x) x (+z) = -y, so flip to face up.
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 1; ++c) AddVertex(m, {c - 0.5f, 0, r - 0.5f}, {0, 1, 0}, {float(c), float(r)});
    AddGrid(m, 0, 1, 1, true);
    return m;
}

MeshData Disc(const Detail& detail) {
    MeshData m;
    AddCap(m, 0.0f, 0.5f, detail.discSegments, 1.0f);
    return m;
}

MeshData Quad() {
    MeshData m;
    // (+x) x (+y) = +z; the quad faces -z, so flip.
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 1; ++c) AddVertex(m, {c - 0.5f, r - 0.5f, 0}, {0, 0, -1}, {float(c), float(r)});
    AddGrid(m, 0, 1, 1, true);
    return m;
}

// A flat convex polygon facing `normal`, fanned from its first corner (wound to face out whichever
// way round the corners are given).
void AddFlat(MeshData& m, std::initializer_list<Vector3> corners, Vector3 normal) {
    uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (Vector3 p : corners) AddVertex(m, p, normal, {p.x + 0.5f, p.z + 0.5f});
    const int n = static_cast<int>(corners.size());
    Vector3 a = m.vertices[first].position, b = m.vertices[first + 1u].position,
            c = m.vertices[first + 2u].position;
    bool flip = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0;
    for (int i = 1; i + 1 < n; ++i) {
        auto j = static_cast<uint16_t>(first + i), k = static_cast<uint16_t>(first + i + 1);
        if (flip)
            AddTriangle(m, first, k, j);
        else
            AddTriangle(m, first, j, k);
    }
}

MeshData Wedge() {
    MeshData m;
    // A triangle in plan, its base along the back (-z) and its point at the front, stood up.
    const Vector3 bl{-0.5f, -0.5f, -0.5f}, br{0.5f, -0.5f, -0.5f}, bt{0, -0.5f, 0.5f};
    const Vector3 tl{-0.5f, 0.5f, -0.5f}, tr{0.5f, 0.5f, -0.5f}, tt{0, 0.5f, 0.5f};
    AddFlat(m, {tl, tr, tt}, {0, 1, 0});
    AddFlat(m, {bl, br, bt}, {0, -1, 0});
    AddFlat(m, {bl, br, tr, tl}, {0, 0, -1});
    AddFlat(m, {br, bt, tt, tr}, Vector3{1, 0, 0.5f}.normalized());
    AddFlat(m, {bt, bl, tl, tt}, Vector3{-1, 0, 0.5f}.normalized());
    return m;
}

// Rings that collapse onto a point (poles, the cone's tip) leave zero-area triangles; they draw
// nothing and only cost time.
MeshData DropDegenerate(MeshData m) {
    std::vector<uint16_t> kept;
    kept.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        if (Vector3::Cross(b - a, c - a).sqrMagnitude() > 1e-12f) {
            kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
        }
    }
    m.indices = std::move(kept);
    return m;
}

MeshData GenerateRaw(PrimitiveKind kind, const Detail& detail) {
    switch (kind) {
        case PrimitiveKind::Box:
            return Box();
        case PrimitiveKind::RoundedBox:
            return detail.bevel ? RoundedBox(detail) : Box();
        case PrimitiveKind::Sphere:
            return Sphere(detail);
        case PrimitiveKind::Cylinder:
            return Cylinder(detail);
        case PrimitiveKind::Cone:
            return Cone(detail);
        case PrimitiveKind::Capsule:
            return Capsule(detail);
        case PrimitiveKind::Plane:
            return Plane();
        case PrimitiveKind::Disc:
            return Disc(detail);
        case PrimitiveKind::Quad:
            return Quad();
        case PrimitiveKind::Wedge:
            return Wedge();
        case PrimitiveKind::Count:
            break;
    }
    return {};
}

}  // namespace

const char* PrimitiveKindName(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box:
            return "Box";
        case PrimitiveKind::RoundedBox:
            return "RoundedBox";
        case PrimitiveKind::Sphere:
            return "Sphere";
        case PrimitiveKind::Cylinder:
            return "Cylinder";
        case PrimitiveKind::Cone:
            return "Cone";
        case PrimitiveKind::Capsule:
            return "Capsule";
        case PrimitiveKind::Plane:
            return "Plane";
        case PrimitiveKind::Disc:
            return "Disc";
        case PrimitiveKind::Quad:
            return "Quad";
        case PrimitiveKind::Wedge:
            return "Wedge";
        case PrimitiveKind::Count:
            break;
    }
    return "?";
}

namespace PrimitiveMesh {

MeshData Generate(PrimitiveKind kind, int detail) {
    return DropDegenerate(
        GenerateRaw(kind, Details[static_cast<size_t>(std::clamp(detail, 0, MeshDetailLevels - 1))]));
}

const MeshData& Get(PrimitiveKind kind, int detail) {
    static const std::array<MeshData, size_t(PrimitiveKindCount)* MeshDetailLevels> cache = [] {
        std::array<MeshData, size_t(PrimitiveKindCount) * MeshDetailLevels> all;
        for (int i = 0; i < PrimitiveKindCount; ++i)
            for (int l = 0; l < MeshDetailLevels; ++l)
                all[static_cast<size_t>(i * MeshDetailLevels + l)] =
                    Generate(static_cast<PrimitiveKind>(i), l);
        return all;
    }();
    int i = static_cast<int>(kind);
    i = i >= 0 && i < PrimitiveKindCount ? i : 0;
    return cache[static_cast<size_t>(i * MeshDetailLevels + std::clamp(detail, 0, MeshDetailLevels - 1))];
}

}  // namespace PrimitiveMesh

}  // namespace Engine::Render
