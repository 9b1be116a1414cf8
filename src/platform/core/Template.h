#pragma once
// Object templates: named recipes that build a fresh object tree. Spawning one creates the root
// inactive, lets the recipe add components, children and their internal references, then
// activates the root, so creation handlers see a complete tree. The copy is named after the
// template with the suffix "(Clone)"; the object pool keys on the template's name.
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Transform;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool activeOnSpawn = true;
};

class Templates {
public:
    // Registers (or replaces) a template under its name and returns the stored template.
    static const Template* Register(Template tmpl);
    static const Template* Find(std::string_view name);
    static void Clear();
};

// Builds a copy of the template under `parent` (or at the top of the active scene).
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);

// Templates registered under "Folder/Name" paths (screens live under "GUI/").
namespace Resources {
inline const Template* Load(std::string_view path) {
    return Templates::Find(path);
}
}  // namespace Resources

}  // namespace Engine
