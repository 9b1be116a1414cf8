/*
 * Keeps colliders in the physics registry while they are enabled and computes each world shape
 * afresh from the transform, using absolute scale so that mirroring an object leaves its extents
 * unchanged.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace Engine {

namespace {
Vector3 AbsScale(const Transform* t) {
    Vector3 s = t->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

Collider::~Collider() {
    // Normally gone already through OnDisable; this covers teardown paths that skip it.
    if (physicsIndex >= 0) Physics::Unregister(this, false);
}

void Collider::OnEnable() {
    Physics::Register(this);
}

void Collider::OnDisable() {
    Physics::Unregister(this, true);
}

WorldShape BoxCollider::GetWorldShape() const {
    const Transform* t = transform();
    Vector3 s = AbsScale(t);
    return MakeBox(t->TransformPoint(center), t->rotation(), Vector3::Scale(size, s) * 0.5f);
}

WorldShape SphereCollider::GetWorldShape() const {
    const Transform* t = transform();
    Vector3 s = AbsScale(t);
    // A sphere cannot stretch, so the largest scale counts: radius 0.5 under scale (1, 3, 2) gives
    // 1.5.
    return MakeSphere(t->TransformPoint(center), radius * std::max({s.x, s.y, s.z}));
}

WorldShape CapsuleCollider::GetWorldShape() const {
    const Transform* t = transform();
    Vector3 s = AbsScale(t);
    int axis = std::clamp(direction, 0, 2);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    // The radius follows the larger of the two cross-section scales, the length the axis scale.
    float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::fabs(radius) * radial;
    // Never below r, or the cap centres would swap sides. At scale 1, radius 0.5 and height 2 put
    // them 0.5 either side of the centre; height 0.4 gives half 0.5 and offset zero, a sphere.
    float half = std::max(std::fabs(height) * s[axis] * 0.5f, r);
    Vector3 dir = t->rotation() * localAxis;
    Vector3 c = t->TransformPoint(center);
    Vector3 offset = dir * (half - r);
    return MakeCapsule(c - offset, c + offset, r);
}

}  // namespace Engine
