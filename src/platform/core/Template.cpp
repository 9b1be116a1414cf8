/*
 * Keeps a process-wide table of object recipes and builds objects from them. Register stores a
 * recipe on the heap under its name, Find looks it up, and Instantiate runs it on a new root
 * object. Pointers handed out stay good through later registrations, but not past Clear.
 */
#include "platform/core/Template.h"

#include <map>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
    // Created on first use, so other static initializers can register templates. The transparent
    // comparator lets Find search by string_view without building a string.
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> registry;
    return registry;
}
}  // namespace

const Template* Templates::Register(Template tmpl) {
    auto& reg = Registry();
    // Copied first, because the template is moved from before the key is used.
    std::string key = tmpl.name;
    auto it = reg.find(key);
    if (it != reg.end()) {
        *it->second = std::move(tmpl);  // keep the address: spawners hold pointers to it
        return it->second.get();
    }
    auto stored = std::make_unique<Template>(std::move(tmpl));
    const Template* raw = stored.get();
    reg.emplace(std::move(key), std::move(stored));
    return raw;
}

const Template* Templates::Find(std::string_view name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    return it == reg.end() ? nullptr : it->second.get();
}

void Templates::Clear() {
    Registry().clear();
}

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    // The object's own name is the template's last path segment ("GUI/PlayGUI" -> "PlayGUI").
    std::string base =
        tmpl.name.substr(tmpl.name.rfind('/') == std::string::npos ? 0 : tmpl.name.rfind('/') + 1);
    GameObject* go = GameObject::Create(base + "(Clone)", parent, false);
    if (tmpl.build) {
        try {
            tmpl.build(*go);
        } catch (const std::exception& e) {
            Log::Error("Template '{}' failed to build: {}", tmpl.name, e.what());
        }
    }
    go->SetActive(tmpl.activeOnSpawn);
    return go;
}

}  // namespace Engine
