/*
 * Turns a frame's mesh list into index ranges ready for instanced drawing, and fits the light's
 * view that decides which meshes cast shadows. Build makes two passes over the meshes: the first
 * tests bounding spheres against the camera and yields opaque and translucent batches, the second
 * tests them against the light and yields casters. All three share one order array, filled in that
 * sequence, so a batch's first is an absolute position in it. The scratch vectors are members so
 * their capacity carries over from one Build to the next.
 */
#include "platform/render/MeshBatches.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderFrame.h"

namespace Engine::Render {

namespace {

// A key packs kind and level as kind * MeshDetailLevels + detail; division and remainder unpack
// it.
constexpr int KeyCount = PrimitiveKindCount * MeshDetailLevels;

// Scales d together with the normal, so a plane's value at a point is a distance in world units. A
// near-zero normal is returned unchanged to avoid dividing by zero.
Vector4 Normalised(Vector4 p) {
    float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len < 1e-12f) return p;
    return {p.x / len, p.y / len, p.z / len, p.w / len};
}

Vector4 Add(Vector4 a, Vector4 b, float sign) {
    return {a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
}

// A flat shape lying on the floor (tiles, floor marks, zone plates) would only shade itself.
bool LiesOnFloor(PrimitiveKind kind, const Matrix4x4& model) {
    int normalAxis;
    switch (kind) {
        case PrimitiveKind::Plane:
        case PrimitiveKind::Disc:
            normalAxis = 1;
            break;
        case PrimitiveKind::Quad:
            normalAxis = 2;
            break;
        default:
            return false;
    }
    Vector4 n = model.GetColumn(normalAxis);
    float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Accepts tilts up to about 26 degrees (cosine 0.9). Comparing with len makes the test
    // independent of scale, and fabs accepts a shape facing either up or down.
    return len > 0 && std::fabs(n.y) > 0.9f * len && model.m[13] < 0.25f;
}

}  // namespace

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
    // Clip space keeps -w <= x, y, z <= w; each bound is a plane made of the matrix's rows.
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    Frustum f;
    // A lower bound such as x >= -w becomes (r3 + r0) . p >= 0 and an upper one x <= w becomes (r3
    // - r0) . p >= 0, hence the sign pairs.
    f.planes = {Normalised(Add(r3, r0, 1)),  Normalised(Add(r3, r0, -1)), Normalised(Add(r3, r1, 1)),
                Normalised(Add(r3, r1, -1)), Normalised(Add(r3, r2, 1)),  Normalised(Add(r3, r2, -1))};
    return f;
}

// Rejects a sphere only when it lies wholly behind one plane. One just outside a corner of the
// volume can still pass, which costs a draw but loses nothing visible. Needs unit normals, as
// radius is compared directly.
bool Frustum::IntersectsSphere(Vector3 c, float radius) const {
    for (const Vector4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

float PrimitiveBoundingRadius(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box:
        case PrimitiveKind::RoundedBox:
            return 0.8660254f;  // half the unit cube's diagonal
        case PrimitiveKind::Sphere:
        case PrimitiveKind::Disc:
            return 0.5f;
        // The caps are centred 0.5 from the origin with radius 0.5, so the tips are 1 away.
        case PrimitiveKind::Capsule:
            return 1.0f;
        case PrimitiveKind::Cylinder:
        case PrimitiveKind::Cone:
        case PrimitiveKind::Plane:
        case PrimitiveKind::Quad:
        case PrimitiveKind::Count:
            break;
    }
    return 0.70710678f;
}

void MeshBounds(PrimitiveKind kind, const Matrix4x4& model, Vector3& centre, float& radius) {
    centre = model.GetPosition();
    Vector3 s = model.GetScale();
    // The largest axis scales the whole sphere: a box scaled (2, 1, 1) gets 0.866 * 2 = 1.73,
    // though its corners are only 1.22 from the centre.
    radius = PrimitiveBoundingRadius(kind) * std::max({s.x, s.y, s.z});
}

// Thresholds are inclusive: 48 pixels gives level 1, just under 48 gives level 2.
int DetailForScreenSize(float pixels) {
    if (pixels >= 160.0f) return 0;
    if (pixels >= 48.0f) return 1;
    if (pixels >= 24.0f) return 2;
    return 3;
}

Matrix4x4 LightViewProjection(const Camera& camera, Vector3 lightDirection, int mapSize, float floorY,
                              float topY, float casterReach) {
    Vector3 d = lightDirection.sqrMagnitude() > 1e-12f ? lightDirection.normalized() : Vector3{0, -1, 0};
    // An up vector nearly parallel to the light would leave the view's sideways axis undefined, so
    // a steep light uses forward instead.
    Vector3 up = std::fabs(d.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // Turned only, never moved, so a texel-snapped origin stays on the same world texels.
    Matrix4x4 view = Matrix4x4::LookAtView(Vector3::zero(), d, up);

    const float reach = std::min(camera.farClipPlane, 80.0f);
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    const Vector2 corners[4] = {
        {0, 0}, {camera.pixelWidth, 0}, {0, camera.pixelHeight}, {camera.pixelWidth, camera.pixelHeight}};
    for (Vector2 corner : corners) {
        Ray ray = camera.ScreenPointToRay(corner);
        for (float y : {floorY, topY}) {
            float t = reach;
            // Distance along the corner ray to this height: from y = 10 with direction.y = -0.5,
            // the floor at 0 is 20 away and topY = 3 is 14. Rays that are level or climb never
            // come down to it and use the full reach.
            if (ray.direction.y < -1e-4f) t = std::clamp((y - ray.origin.y) / ray.direction.y, 0.0f, reach);
            Vector3 p = view.MultiplyPoint3x4(ray.GetPoint(t));
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    }
    // Whole units of extent keep the texel size fixed while the camera only moves.
    const float texels = static_cast<float>(std::max(mapSize, 1));
    // Rounding up after adding 0.5 leaves at least 0.25 spare on each side, which absorbs the
    // shift from snapping the origin below while a texel is no larger than that.
    float width = std::ceil(hi.x - lo.x + 0.5f), height = std::ceil(hi.y - lo.y + 0.5f);
    float tx = width / texels, ty = height / texels;
    float x0 = std::floor(((lo.x + hi.x) * 0.5f - width * 0.5f) / tx) * tx;
    float y0 = std::floor(((lo.y + hi.y) * 0.5f - height * 0.5f) / ty) * ty;
    return Matrix4x4::Ortho(x0, x0 + width, y0, y0 + height, lo.z - casterReach, hi.z + 1.0f) * view;
}

float ShadowTexelSize(const Matrix4x4& m, int mapSize) {
    // An ortho scale after a rotation: each of the first two rows is 2 / extent long.
    float texel = 0;
    for (int row = 0; row < 2; ++row) {
        float len = std::sqrt(m(row, 0) * m(row, 0) + m(row, 1) * m(row, 1) + m(row, 2) * m(row, 2));
        // With an extent of 20 the row is 0.1 long, so a 1000-texel map gives 2 / 0.1 / 1000 =
        // 0.02 units per texel.
        texel = std::max(texel, 2.0f / std::max(len, 1e-6f) / static_cast<float>(std::max(mapSize, 1)));
    }
    return texel;
}

void MeshBatches::Build(const RenderFrame& frame, const Camera& camera, const Matrix4x4* lightViewProj,
                        float minCasterRadius) {
    order.clear();
    opaque.clear();
    translucent.clear();
    casters.clear();
    culled = 0;
    translucentScratch.clear();
    const size_t n = frame.meshes.size();
    // -1 marks meshes the opaque fill must skip: culled, translucent or of an invalid kind.
    keyScratch.assign(n, -1);

    const Frustum view = Frustum::FromViewProjection(camera.ViewProjectionMatrix());
    const Vector3 eye = camera.position, forward = camera.forward();
    // Screen pixels per world unit at unit distance (perspective) or anywhere (orthographic).
    const float pixelsPerUnit =
        camera.orthographic
            ? camera.pixelHeight / std::max(2.0f * camera.orthographicSize, 1e-4f)
            : camera.pixelHeight /
                  std::max(2.0f * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f), 1e-4f);

    // Counting sort by key. Counts go one slot up, so the running sum turns start[k] into the
    // first position of key k and start[k + 1] into its end: keys 2, 0, 2 give key 0 the range 0
    // to 1 and key 2 the range 1 to 3.
    std::array<int, KeyCount + 1> start{};
    for (size_t i = 0; i < n; ++i) {
        const MeshDraw& m = frame.meshes[i];
        const int kind = static_cast<int>(m.kind);
        if (kind < 0 || kind >= PrimitiveKindCount) continue;
        Vector3 c;
        float r;
        MeshBounds(m.kind, m.model, c, r);
        if (!view.IntersectsSphere(c, r)) {
            ++culled;
            continue;
        }
        float depth = Vector3::Dot(c - eye, forward);
        float pixels = 2.0f * r * pixelsPerUnit;
        // The near-plane floor keeps the division positive when a large mesh's centre is beside or
        // behind the eye. At 1080 pixels and 60 degrees, a radius of 0.5 at depth 10 covers about
        // 94 pixels, so level 1.
        if (!camera.orthographic) pixels /= std::max(depth, camera.nearClipPlane);
        // One batch for the kinds whose levels are all the same mesh.
        const int detail = HasDetailLevels(m.kind) ? DetailForScreenSize(pixels) : 0;
        const int key = kind * MeshDetailLevels + detail;
        if (m.color.a < 0.999f) {
            translucentScratch.push_back({depth, static_cast<int>(i), key});
        } else {
            keyScratch[i] = key;
            ++start[size_t(key) + 1];
        }
    }
    for (int k = 0; k < KeyCount; ++k) start[size_t(k) + 1] += start[size_t(k)];
    const int opaqueCount = start[KeyCount];
    order.resize(size_t(opaqueCount));
    std::array<int, KeyCount> cursor{};
    // The fill advances a copy, because the batch loop still needs start intact.
    std::copy_n(start.begin(), KeyCount, cursor.begin());
    for (size_t i = 0; i < n; ++i)
        if (keyScratch[i] >= 0) order[size_t(cursor[size_t(keyScratch[i])]++)] = static_cast<int>(i);
    for (int k = 0; k < KeyCount; ++k) {
        int count = start[size_t(k) + 1] - start[size_t(k)];
        if (count > 0)
            opaque.push_back({static_cast<PrimitiveKind>(k / MeshDetailLevels), k % MeshDetailLevels,
                              start[size_t(k)], count});
    }

    // Farthest first; equal depths keep list order so a frame draws the same way every time.
    std::sort(translucentScratch.begin(), translucentScratch.end(), [](const Sorted& a, const Sorted& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    for (const Sorted& s : translucentScratch) {
        int slot = static_cast<int>(order.size());
        order.push_back(s.index);
        PrimitiveKind kind = static_cast<PrimitiveKind>(s.key / MeshDetailLevels);
        int detail = s.key % MeshDetailLevels;
        // Only neighbours in the sorted list merge; joining equal keys across a different one
        // would break the back-to-front order that blending depends on.
        if (!translucent.empty() && translucent.back().kind == kind && translucent.back().detail == detail)
            ++translucent.back().count;
        else
            translucent.push_back({kind, detail, slot, 1});
    }

    if (!lightViewProj) return;
    const Frustum light = Frustum::FromViewProjection(*lightViewProj);
    std::array<int, PrimitiveKindCount + 1> kindStart{};
    // Goes over the whole frame again, not just the meshes kept above, because one outside the
    // camera's view can still throw a shadow into it.
    for (size_t i = 0; i < n; ++i) {
        const MeshDraw& m = frame.meshes[i];
        const int kind = static_cast<int>(m.kind);
        // The scratch still holds the opaque keys; from here it holds plain kinds, as casters
        // share a single level per kind.
        keyScratch[i] = -1;
        if (kind < 0 || kind >= PrimitiveKindCount || m.color.a < 0.999f || (m.flags & MeshFlagUnlit) ||
            LiesOnFloor(m.kind, m.model))
            continue;
        Vector3 c;
        float r;
        MeshBounds(m.kind, m.model, c, r);
        if (r < minCasterRadius || !light.IntersectsSphere(c, r)) continue;
        keyScratch[i] = kind;
        ++kindStart[size_t(kind) + 1];
    }
    for (int k = 0; k < PrimitiveKindCount; ++k) kindStart[size_t(k) + 1] += kindStart[size_t(k)];
    // Casters go after the opaque and translucent entries, so their offsets are shifted by what
    // order already holds.
    const int base = static_cast<int>(order.size());
    order.resize(size_t(base + kindStart[PrimitiveKindCount]));
    std::array<int, PrimitiveKindCount> kindCursor{};
    std::copy_n(kindStart.begin(), PrimitiveKindCount, kindCursor.begin());
    for (size_t i = 0; i < n; ++i)
        if (keyScratch[i] >= 0)
            order[size_t(base + kindCursor[size_t(keyScratch[i])]++)] = static_cast<int>(i);
    for (int k = 0; k < PrimitiveKindCount; ++k) {
        int count = kindStart[size_t(k) + 1] - kindStart[size_t(k)];
        if (count > 0)
            casters.push_back({static_cast<PrimitiveKind>(k),
                               HasDetailLevels(static_cast<PrimitiveKind>(k)) ? MeshDetailLevels - 1 : 0,
                               base + kindStart[size_t(k)], count});
    }
}

}  // namespace Engine::Render
