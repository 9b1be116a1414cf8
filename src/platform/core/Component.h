#pragma once
#include "platform/core/Object.h"

namespace Engine {

class GameObject;
class Transform;

// Anything attached to a GameObject. Components with a lifecycle derive from Behaviour.
class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // The id of the component's own class for typed lookups (ComponentType.h); 0 for a component
    // not attached through AddComponent, which the lookups then check with dynamic_cast.
    int ClassId() const { return classId; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner = nullptr;
    int classId = 0;
};

}  // namespace Engine
