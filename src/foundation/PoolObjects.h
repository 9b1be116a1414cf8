#pragma once
// The object pool: for each template, a first-in-first-out queue of inactive copies. A template's
// pool name is its name, so two templates of one name share a pool (the one spawned first is the
// one copied). Copies are never destroyed by the pool; it grows to the largest number of copies
// of a template that were out at once.
#include <string>
#include <unordered_map>

#include "foundation/FifoRing.h"
#include "foundation/RecylableObject.h"
#include "foundation/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

class PoolObjects : public Singleton<PoolObjects> {
public:
    // Under `parent` when one is given (world placement kept during the move), active, local
    // position zero. A reused copy spawned without a parent stays under the pool's object; a new
    // one stays at the top of the scene.
    RecylableObject* SpawnObject(const Engine::Template* tmpl, Engine::Transform* parent = nullptr);
    // Active, at a world position.
    RecylableObject* SpawnObject(const Engine::Template* tmpl, Engine::Vector3 position);
    // Active, at a world position and rotation.
    RecylableObject* SpawnObject(const Engine::Template* tmpl, Engine::Vector3 position,
                                 Engine::Quaternion rotation);
    // As the parent form; the copy's component of type T (null when it has none).
    template <typename T>
    T* SpawnObject(const Engine::Template* tmpl, Engine::Transform* parent = nullptr) {
        RecylableObject* copy = SpawnObject(tmpl, parent);
        return copy ? copy->gameObject()->GetComponent<T>() : nullptr;
    }
    // Under `parent` when one is given, active, at a world position; the copy's component T.
    template <typename T>
    T* SpawnObject(const Engine::Template* tmpl, Engine::Vector3 position, Engine::Transform* parent) {
        RecylableObject* copy = Take(tmpl);
        if (!copy) return nullptr;
        Engine::GameObject* go = copy->gameObject();
        if (parent) copy->transform()->SetParent(parent, true);
        go->SetActive(true);
        copy->transform()->SetPosition(position);
        return go->GetComponent<T>();
    }

    // Puts the object at the back of its queue, deactivates it and parks it under the pool's
    // object. Normally reached through obj->Recyle().
    void DestroyObject(RecylableObject* obj);

    // Inactive copies waiting under a pool name (for tests and diagnostics).
    size_t QueuedCount(const std::string& poolName) const;

private:
    // A copy out of the pool, OnSpawn already run, not yet placed.
    RecylableObject* Take(const Engine::Template* tmpl);

    std::unordered_map<std::string, const Engine::Template*> templates;
    std::unordered_map<std::string, FifoRing<Engine::Ref<RecylableObject>>> instantiatedObjects;
};
