#pragma once
// World-space trigger shapes and their overlap tests. Colliders turn their authored local shape
// into one of these every physics step; the tests are plain functions so queries and the step
// share them. Touching counts as overlapping.
#include <cstdint>

#include "platform/core/Math.h"

namespace Engine {

struct Bounds {
    Vector3 min;
    Vector3 max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    Vector3 center;  // box and sphere centre; capsule segment midpoint
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // box orientation (unit)
    Vector3 halfExtents;                                                      // box
    float radius = 0;                                                         // sphere and capsule
    Vector3 p0, p1;  // capsule segment ends (the centres of its end spheres)

    Bounds ComputeBounds() const;
};

WorldShape MakeBox(Vector3 center, Quaternion rotation, Vector3 halfExtents);
WorldShape MakeSphere(Vector3 center, float radius);
WorldShape MakeCapsule(Vector3 p0, Vector3 p1, float radius);

// Whether two shapes overlap (any combination of kinds).
bool Overlaps(const WorldShape& a, const WorldShape& b);

// Squared distance between the segments p0-p1 and q0-q1.
float SegmentSegmentDistanceSq(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1);
// Squared distance from the segment p0-p1 to a box (zero when they touch).
float SegmentBoxDistanceSq(Vector3 p0, Vector3 p1, const WorldShape& box);
// Squared distance from a point to a box (zero inside).
float PointBoxDistanceSq(Vector3 p, const WorldShape& box);

}  // namespace Engine
