/*
 * Declares the node of the object hierarchy. The local position, rotation and scale are the stored
 * truth; the world fields are a cache that const getters refresh when the dirty flag is set. Code
 * that writes a local field or the parent link therefore has to mark the transform dirty, or
 * readers get old world values.
 */
#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are derived from the
// parent chain and cached until something above changes.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

class Transform : public Component {
public:
    Transform* parent() const { return parentTransform; }
    // Keeps the world placement when worldPositionStays (the engine's default).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children.size()); }
    // Throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
    // too.
    Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
    // This is the live list, so reordering siblings while iterating over it invalidates the
    // iterators.
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    Vector3 localPosition() const { return localPos; }
    Quaternion localRotation() const { return localRot; }
    Vector3 localScale() const { return localScl; }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    // Multiplies scales axis by axis up the chain and ignores the rotations between them, so it is
    // inexact under rotated, unevenly scaled parents.
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    // Moves along the world axes, whatever the rotation.
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // The new turn is multiplied on the right, so it is about the object's own axes.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRot * Quaternion::Euler(eulerDegrees)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Directions are only rotated; position and scale do not affect them.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one();
    mutable Vector3 worldPos;
    mutable Quaternion worldRot;
    mutable Vector3 worldScl = Vector3::one();
    // Starts true so that the first world read computes the cache.
    mutable bool dirty = true;
};

}  // namespace Engine
