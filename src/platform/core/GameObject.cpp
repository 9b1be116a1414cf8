/*
 * Creates scene objects and carries out changes to their structure: attaching components,
 * switching activity and moving them between parents. Creation, root lists and activity changes go
 * through the single Runtime. The effective active state is only computed here and handed to the
 * Runtime when it differs from the stored one.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Runtime::Get().NewGameObject(std::move(name), nullptr, true);
}

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
    return Runtime::Get().NewGameObject(std::move(name), parent, active);
}

// The owner, the callback mask and the list entry are all in place before the Runtime is told, so
// it sees a complete component. The raw pointer stays valid because moving the unique_ptr does not
// move the component.
void GameObject::Attach(std::unique_ptr<Component> comp, uint8_t callbacks) {
    Component* raw = comp.get();
    raw->owner = this;
    if (auto* b = As<Behaviour>(raw)) b->Life().callbacks = callbacks;
    components.push_back(std::move(comp));
    Runtime::Get().OnComponentAttached(this, raw);
}

void GameObject::SetActive(bool value) {
    if (selfActive == value) return;
    selfActive = value;
    bool parentActive = ownTransform->parent() ? ownTransform->parent()->gameObject()->hierarchyActive : true;
    bool now = selfActive && parentActive;
    if (now != hierarchyActive) Runtime::Get().OnHierarchyActiveChanged(this, now);
}

// Only root objects carry a scene pointer, so the answer comes from the topmost ancestor.
Scene* GameObject::scene() const {
    const GameObject* top = ownTransform->root()->gameObject();
    return top->rootScene;
}

// Gives 0 without a scene, and the number of roots if the object is not in the list.
int GameObject::RootIndex() const {
    Scene* s = rootScene;
    if (!s) return 0;
    auto it = std::find(s->Roots().begin(), s->Roots().end(), this);
    return static_cast<int>(it - s->Roots().begin());
}

void GameObject::Reparent(Transform* newParent, bool worldPositionStays) {
    Transform* t = ownTransform;
    // World placement and scene are read before unlinking, because both depend on the current
    // ancestors.
    Vector3 wp = t->position();
    Quaternion wr = t->rotation();
    Vector3 ws = t->lossyScale();
    Scene* oldScene = scene();
    Runtime& rt = Runtime::Get();
    if (t->parent()) {
        t->DetachFromParent();
    } else {
        rt.RemoveRoot(this);
    }
    if (newParent) {
        t->parentTransform = newParent;
        newParent->children.push_back(t);
    } else {
        rt.AddRoot(this, oldScene ? oldScene : rt.ActiveScene());
    }
    t->dirty = false;
    t->MarkDirty();
    if (worldPositionStays) {
        t->SetPosition(wp);
        t->SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // Local scale is world scale divided by the parent's: 2 under a parent of 4 gives 0.5. A
        // parent axis near zero gives 0 instead of infinity.
        auto d = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
        t->SetLocalScale({d(ws.x, ps.x), d(ws.y, ps.y), d(ws.z, ps.z)});
    }
    bool parentActive = newParent ? newParent->gameObject()->hierarchyActive : true;
    bool now = selfActive && parentActive;
    if (now != hierarchyActive) rt.OnHierarchyActiveChanged(this, now);
}

GameObject* GameObject::Find(std::string_view name) {
    return Runtime::Get().FindByName(name);
}

}  // namespace Engine
