/*
 * Hands out copies of templates and takes them back through queues keyed by template name. Each
 * spawn call goes through Take, which reuses the oldest queued live copy or instantiates one, runs
 * OnSpawn, and leaves placement to the caller. DestroyObject files a returned copy under the name
 * Take stamped on it.
 */
#include "foundation/PoolObjects.h"

#include "platform/core/Log.h"

RecylableObject* PoolObjects::Take(const Engine::Template* tmpl) {
    if (!tmpl) {
        Engine::Log::Error("SpawnObject called without a template");
        return nullptr;
    }
    const std::string& name = tmpl->name;
    templates.try_emplace(name, tmpl);

    auto queue = instantiatedObjects.find(name);
    if (queue != instantiatedObjects.end()) {
        // Skip copies destroyed while queued (their handles read empty).
        while (!queue->second.empty()) {
            RecylableObject* copy = queue->second.front().Get();
            // Popped before the null test, so a dead handle leaves the queue too and the loop
            // always ends.
            queue->second.pop_front();
            if (!copy) continue;
            copy->gameObject()->SetActive(true);
            copy->OnSpawn();
            return copy;
        }
    }

    Engine::GameObject* go = Engine::Instantiate(*templates.at(name), nullptr);
    auto* copy = go->GetComponent<RecylableObject>();
    if (!copy) {
        Engine::Log::Error("Template '{}' has no RecylableObject and cannot be pooled", name);
        Engine::Object::Destroy(go);
        return nullptr;
    }
    // DestroyObject finds the queue by this name; a copy without it would only be deactivated.
    copy->SetPoolName(name);
    copy->OnSpawn();
    return copy;
}

RecylableObject* PoolObjects::SpawnObject(const Engine::Template* tmpl, Engine::Transform* parent) {
    RecylableObject* copy = Take(tmpl);
    if (!copy) return nullptr;
    if (parent) copy->transform()->SetParent(parent, true);
    // Take activates reused copies only, so this covers a newly made one.
    copy->gameObject()->SetActive(true);
    // The move above kept the world placement; zeroing afterwards puts the copy on its parent's
    // origin.
    copy->transform()->SetLocalPosition(Engine::Vector3::zero());
    return copy;
}

RecylableObject* PoolObjects::SpawnObject(const Engine::Template* tmpl, Engine::Vector3 position) {
    RecylableObject* copy = Take(tmpl);
    if (!copy) return nullptr;
    copy->gameObject()->SetActive(true);
    copy->transform()->SetPosition(position);
    return copy;
}

RecylableObject* PoolObjects::SpawnObject(const Engine::Template* tmpl, Engine::Vector3 position,
                                          Engine::Quaternion rotation) {
    RecylableObject* copy = Take(tmpl);
    if (!copy) return nullptr;
    copy->gameObject()->SetActive(true);
    copy->transform()->SetPositionAndRotation(position, rotation);
    return copy;
}

void PoolObjects::DestroyObject(RecylableObject* obj) {
    if (!obj) return;
    if (obj->PoolName().empty()) {
        // Objects placed by authoring were not made by the pool: there is no queue to reuse
        // them from, so they are only put out of play.
        Engine::Log::Warn("{} has no pool name; deactivated, not pooled", obj->gameObject()->name());
        obj->gameObject()->SetActive(false);
        return;
    }
    // Creates the queue on the first return. A copy may be queued only once per spawn, which
    // Recyle ensures through its availability flag.
    instantiatedObjects[obj->PoolName()].emplace_back(obj);
    obj->gameObject()->SetActive(false);
    obj->transform()->SetParent(transform(), true);
}

size_t PoolObjects::QueuedCount(const std::string& poolName) const {
    auto it = instantiatedObjects.find(poolName);
    if (it == instantiatedObjects.end()) return 0;
    size_t n = 0;
    // Destroyed copies stay queued until Take pops them, so the queue's size alone could count too
    // many.
    for (size_t i = 0; i < it->second.size(); ++i)
        if (it->second.at(i)) ++n;
    return n;
}
