/*
 * Keeps each object's placement relative to its parent and works out world values on demand.
 * Setters write only the local fields and mark the subtree dirty; world reads go through
 * UpdateWorld, which refreshes the chain from the top down. World setters convert their input into
 * the parent's space first. Changing the parent is handed to GameObject, while sibling order is
 * edited here in the parent's child list.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace Engine {

void Transform::MarkDirty() {
    // A dirty transform always has a dirty subtree (reading a child cleans its parents first),
    // so the walk stops at the first transform that is already dirty.
    if (dirty) return;
    dirty = true;
    for (Transform* c : children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty) return;
    if (parentTransform) {
        // The parent must be clean before this transform is. A clean child under a dirty parent
        // would be missed by the next MarkDirty, which stops at the parent, and would keep stale
        // values.
        parentTransform->UpdateWorld();
        worldRot = parentTransform->worldRot * localRot;
        worldScl = Vector3::Scale(parentTransform->worldScl, localScl);
        // With an unrotated parent at x = 10 and scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
        worldPos = parentTransform->worldPos +
                   parentTransform->worldRot * Vector3::Scale(parentTransform->worldScl, localPos);
    } else {
        worldPos = localPos;
        worldRot = localRot;
        worldScl = localScl;
    }
    dirty = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPos;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRot;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScl;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPos = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRot = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScl = s;
    MarkDirty();
}

static Vector3 SafeDivide(Vector3 a, Vector3 b) {
    // An axis scaled to zero has no inverse, so it yields 0 instead of infinity or NaN.
    auto d = [](float x, float y) { return std::fabs(y) > 1e-12f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    UpdateWorld();
    // Undoes TransformPoint in reverse order: offset, rotation, then scale. In the example above,
    // (16 - 10) / 2 gives 3 again.
    return SafeDivide(Quaternion::Inverse(worldRot) * (world - worldPos), worldScl);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    UpdateWorld();
    return worldPos + worldRot * Vector3::Scale(worldScl, local);
}

void Transform::SetPosition(Vector3 p) {
    if (parentTransform) {
        localPos = parentTransform->InverseTransformPoint(p);
    } else {
        localPos = p;
    }
    MarkDirty();
}

void Transform::SetRotation(Quaternion q) {
    if (parentTransform) {
        localRot = (Quaternion::Inverse(parentTransform->rotation()) * q).normalized();
    } else {
        localRot = q.normalized();
    }
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation stays
    // as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return gameObject()->RootIndex();
    auto& sib = parentTransform->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& sib = parentTransform->children;
    auto it = std::find(sib.begin(), sib.end(), this);
    sib.erase(it);
    // Clamped after the removal, so the index means the final position: in A, B, C, moving A to 2
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Walks one path segment per pass, taking the first child with that name and never backtracking to
// a later one of the same name. An empty path returns this transform, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children) {
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Counts a transform as its own child, which is why SetParent also refuses to put one under
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

// Only unlinks; the local values and the dirty flag are left untouched.
void Transform::DetachFromParent() {
    if (!parentTransform) return;
    auto& sib = parentTransform->children;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    gameObject()->Reparent(newParent, worldPositionStays);
}

}  // namespace Engine
