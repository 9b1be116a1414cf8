#pragma once
// Scene objects. A GameObject has a Transform (always its first component) and further
// components in the order they were added; GetComponent<T> finds the first one that is a T,
// by exact class or by interface.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Transform.h"

namespace Engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object at the top of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // Creates an object under `parent` (or at the top of the active scene), local placement zero.
    static GameObject* Create(std::string name, Transform* parent, bool active = true);

    Transform* transform() const { return ownTransform; }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string t) { objectTag = std::move(t); }
    bool CompareTag(const std::string& t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int l) { objectLayer = l; }

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);

    Scene* scene() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = comp.get();
        static_cast<Component*>(raw)->classId = ComponentTypes::Id<T>();
        uint8_t callbacks = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) callbacks = OverriddenCallbacks<T>();
        Attach(std::move(comp), callbacks);
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components)
            if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components)
            if (T* t = As<T>(c.get())) out.push_back(t);
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : ownTransform->Children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return;
        GetComponents<T>(out);
        for (Transform* c : ownTransform->Children())
            c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = ownTransform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Finds an active object by name anywhere in the loaded scenes.
    static GameObject* Find(std::string_view name);

    // Runtime use.
    int RootIndex() const;
    bool IsDestroying() const { return destroying; }
    void Reparent(Transform* newParent, bool worldPositionStays);
    void SetSceneRoot(Scene* s) { rootScene = s; }
    Scene* RootScene() const { return rootScene; }

    ~GameObject() override;

private:
    friend class Runtime;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> comp, uint8_t callbacks);
    void RefreshHierarchyActive(bool parentActive);

    Transform* ownTransform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool selfActive = true;
    bool hierarchyActive = false;
    bool destroying = false;
    Scene* rootScene = nullptr;  // set on root objects only
    size_t ownerIndex = 0;       // position in the runtime's object list
};

template <typename T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner ? owner->GetComponentInParent<T>() : nullptr;
}

}  // namespace Engine
