#pragma once
// Trigger colliders. A collider takes part in the physics step while it is enabled and its object
// is active; its world shape comes from its transform (position, rotation and lossy scale) at
// each step. Any pair of colliders of which at least one is a trigger reports enter, stay and
// exit to every behaviour on both objects (see Physics.h).
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/physics/Shapes.h"

namespace Engine {

class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports overlaps; two non-trigger colliders ignore each other (there is no
    // collision response in this engine).
    bool isTrigger = false;

    // The shape in world space from the transform as it is now.
    virtual WorldShape GetWorldShape() const = 0;
    Bounds bounds() const { return GetWorldShape().ComputeBounds(); }
    // Whether the shape overlaps this collider's shape now.
    bool Overlaps(const WorldShape& shape) const { return Engine::Overlaps(GetWorldShape(), shape); }

    // Enabling and disabling is how the collider joins and leaves the physics step.
    void OnEnable() final;
    void OnDisable() final;

    // Position in the physics registry; -1 while not taking part.
    int PhysicsIndex() const { return physicsIndex; }

protected:
    Collider() = default;

private:
    friend class Physics;
    friend struct ColliderAccess;
    int physicsIndex = -1;
    // The behaviours on this collider's object that hear its messages, rebuilt when the object's
    // components change. Instance ids only grow, so count and id sum tell a change apart.
    struct Receivers {
        size_t count = SIZE_MAX;
        uint64_t idSum = 0;
        std::vector<Ref<Behaviour>> list;
    } receivers;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size_, Vector3 center_ = {}, bool trigger = false)
        : center(center_), size(size_) {
        isTrigger = trigger;
    }
    Vector3 center;
    Vector3 size = Vector3::one();
    WorldShape GetWorldShape() const override;
};

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius_, Vector3 center_ = {}, bool trigger = false)
        : center(center_), radius(radius_) {
        isTrigger = trigger;
    }
    Vector3 center;
    float radius = 0.5f;
    WorldShape GetWorldShape() const override;
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius_, float height_, int direction_ = 1, Vector3 center_ = {},
                    bool trigger = false)
        : center(center_), radius(radius_), height(height_), direction(direction_) {
        isTrigger = trigger;
    }
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; never shorter than the diameter
    int direction = 1;    // the local axis the capsule runs along: 0 x, 1 y, 2 z
    WorldShape GetWorldShape() const override;
};

}  // namespace Engine
