/*
 * Builds world-space boxes, spheres and capsules and decides whether two of them overlap. Overlaps
 * puts the pair in type order so that each combination has one test: separating axes for two
 * boxes, otherwise a squared distance held against a squared radius or sum of radii, which avoids
 * square roots. Box distances are measured in the box's own frame. ComputeBounds supplies the
 * axis-aligned box that Physics uses to skip pairs before the exact test, so it must enclose the
 * whole shape. Nothing here keeps state between calls.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Mostly compared with squared lengths, where it stands for a length of about 3e-5 units.
constexpr float kEps = 1e-9f;

// Dot products give true coordinates only while the axes are unit length and perpendicular;
// otherwise every distance built on them is distorted.
Vector3 ToBoxLocal(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

float PointSegmentDistanceSq(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len = ab.sqrMagnitude();
    // len is already squared, as the projection needs. For a = (0,0,0), b = (4,0,0), p = (6,3,0),
    // t is 24/16, clamped to 1, and the result is 4 + 9 = 13. A segment of almost no length is
    // treated as the point a.
    float t = len > kEps ? Mathf::Clamp(Vector3::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).sqrMagnitude();
}

// Squared distance from a + b*t (box-local) to the box, for one t.
float LocalPointBoxDistanceSq(const float a[3], const float b[3], const Vector3& h, float t) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        float x = a[i] + b[i] * t;
        float e = x > h[i] ? x - h[i] : (x < -h[i] ? -h[i] - x : 0.0f);
        d += e * e;
    }
    return d;
}

// The first axis with a gap settles the answer as false; the strict comparisons let touching boxes
// count as overlapping.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
    // Separating axis test over the 15 candidate axes.
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Holds B's axes in A's frame, so the later tests work on plain numbers instead of
            // vectors.
            R[i][j] = Vector3::Dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;  // keeps near-parallel edge axes from false separation
        }
    Vector3 d = B.center - A.center;
    float t[3] = {Vector3::Dot(d, A.axis[0]), Vector3::Dot(d, A.axis[1]), Vector3::Dot(d, A.axis[2])};
    const Vector3& a = A.halfExtents;
    const Vector3& b = B.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float ra = a[i];
        float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        float rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            // The cross product of two edges isn't normalised, because its length scales the
            // distance and both radii alike.
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}
}  // namespace

Bounds WorldShape::ComputeBounds() const {
    switch (type) {
        case ShapeType::Sphere: {
            Vector3 r{radius, radius, radius};
            return {center - r, center + r};
        }
        case ShapeType::Capsule: {
            Vector3 r{radius, radius, radius};
            return {Vector3::Min(p0, p1) - r, Vector3::Max(p0, p1) + r};
        }
        case ShapeType::Box:
        default: {
            Vector3 e;
            // Each world axis sums the reach of all three box axes. A cube with half extents of 1
            // turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
            for (int k = 0; k < 3; ++k)
                e[k] = std::fabs(axis[0][k]) * halfExtents.x + std::fabs(axis[1][k]) * halfExtents.y +
                       std::fabs(axis[2][k]) * halfExtents.z;
            return {center - e, center + e};
        }
    }
}

// The rotation must be a unit quaternion, since these formulas don't divide by its length.
WorldShape MakeBox(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = center;
    // The rotation's matrix columns, in one pass instead of three vector rotations.
    const Quaternion& q = rotation;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    s.axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    s.axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    s.axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    // A negative half extent would put a point beyond both opposite faces at once, so the sign is
    // dropped.
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return s;
}

WorldShape MakeSphere(Vector3 center, float radius) {
    WorldShape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    // Squaring would hide a negative radius, but the sum of two radii and the bounds would come
    // out wrong.
    s.radius = std::fabs(radius);
    return s;
}

WorldShape MakeCapsule(Vector3 p0, Vector3 p1, float radius) {
    WorldShape s;
    s.type = ShapeType::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = std::fabs(radius);
    return s;
}

float SegmentSegmentDistanceSq(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1) {
    Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) return r.sqrMagnitude();
    if (a <= kEps) {
        t = Mathf::Clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kEps) {
            s = Mathf::Clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Nearest point between the infinite lines, clamped to the first segment. Parallel
            // lines have no single answer, so s starts at 0 and t follows from it.
            s = denom > kEps ? Mathf::Clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, the earlier s no longer fits and is solved again for
            // that end point.
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).sqrMagnitude();
}

float PointBoxDistanceSq(Vector3 p, const WorldShape& box) {
    Vector3 l = ToBoxLocal(box, p);
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        float h = box.halfExtents[i];
        float e = l[i] > h ? l[i] - h : (l[i] < -h ? -h - l[i] : 0.0f);
        d += e * e;
    }
    return d;
}

float SegmentBoxDistanceSq(Vector3 p0, Vector3 p1, const WorldShape& box) {
    // In box space the squared distance along the segment is a piecewise quadratic in t whose
    // pieces change where a coordinate crosses a face plane; minimise each piece exactly.
    Vector3 l0 = ToBoxLocal(box, p0), l1 = ToBoxLocal(box, p1);
    float a[3] = {l0.x, l0.y, l0.z};
    float b[3] = {l1.x - l0.x, l1.y - l0.y, l1.z - l0.z};
    const Vector3& h = box.halfExtents;
    // Room for both ends plus two face crossings on each of three axes.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    cuts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(b[i]) <= kEps) continue;
        for (float face : {-h[i], h[i]}) {
            float t = (face - a[i]) / b[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    std::sort(cuts, cuts + n);
    // Covers t = 0; the loop then samples the end of each piece, so every cut is tested.
    float best = LocalPointBoxDistanceSq(a, b, h, 0.0f);
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = cuts[k], t1 = cuts[k + 1];
        best = std::min(best, LocalPointBoxDistanceSq(a, b, h, t1));
        if (t1 - t0 <= kEps) continue;
        // No face is crossed within a piece, so its midpoint shows which faces bound the whole of
        // it.
        float tm = 0.5f * (t0 + t1);
        // On this piece each coordinate is either inside its slab or beyond one fixed face.
        float qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            float x = a[i] + b[i] * tm;
            float c;
            if (x > h[i])
                c = h[i];
            else if (x < -h[i])
                c = -h[i];
            else
                continue;
            qa += b[i] * b[i];
            qb += 2.0f * b[i] * (a[i] - c);
        }
        // Zero means the distance is constant here, which the end samples cover. With half extents
        // of 1 and a local segment from (0,3,0) to (3,0,0), the piece from 1/3 to 2/3 has qa = 18
        // and qb = -18, giving t = 0.5 and a squared distance of 0.5; the cuts alone would give 1.
        if (qa > kEps) {
            float t = Mathf::Clamp(-qb / (2.0f * qa), t0, t1);
            best = std::min(best, LocalPointBoxDistanceSq(a, b, h, t));
        }
    }
    return best;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    // Overlap is symmetric, so swapping is harmless, and the second call is already in order. This
    // relies on the numeric order of ShapeType.
    if (static_cast<int>(a.type) > static_cast<int>(b.type)) return Overlaps(b, a);
    // Now a.type <= b.type in the order Box, Sphere, Capsule.
    switch (a.type) {
        case ShapeType::Box:
            switch (b.type) {
                case ShapeType::Box:
                    return BoxBox(a, b);
                case ShapeType::Sphere:
                    return PointBoxDistanceSq(b.center, a) <= b.radius * b.radius;
                case ShapeType::Capsule:
                    return SegmentBoxDistanceSq(b.p0, b.p1, a) <= b.radius * b.radius;
            }
            break;
        case ShapeType::Sphere: {
            float r = a.radius + b.radius;
            if (b.type == ShapeType::Sphere) return (a.center - b.center).sqrMagnitude() <= r * r;
            // Growing the capsule's radius by the sphere's reduces the test to a point against a
            // bare segment.
            return PointSegmentDistanceSq(a.center, b.p0, b.p1) <= r * r;
        }
        case ShapeType::Capsule: {
            float r = a.radius + b.radius;
            return SegmentSegmentDistanceSq(a.p0, a.p1, b.p0, b.p1) <= r * r;
        }
    }
    return false;
}

}  // namespace Engine
