#pragma once
// Scenes and asynchronous scene loading. Loading a scene by name replaces the active scene:
// its objects are destroyed, objects marked to survive loads live on in the persistent scene,
// and the new scene is built by the resolver registered for that name. The load reports done
// on a later frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string n) : sceneName(std::move(n)) {}
    const std::string& name() const { return sceneName; }
    const std::vector<GameObject*>& Roots() const { return roots; }
    bool isLoaded() const { return loaded; }

private:
    friend class Runtime;
    friend class GameObject;
    std::string sceneName;
    std::vector<GameObject*> roots;
    bool loaded = true;
};

class AsyncOperation {
public:
    bool isDone() const { return done; }
    float progress() const { return done ? 1.0f : (started ? 0.9f : 0.0f); }
    const std::string& sceneName() const { return name; }
    bool failed() const { return loadFailed; }

private:
    friend class Runtime;
    std::string name;
    bool started = false;
    bool done = false;
    bool loadFailed = false;
    int doneFrame = 0;
};

// Builds a scene's objects; returns false when it has no scene of that name.
using SceneResolver = std::function<bool(const std::string& name, Scene& scene)>;

class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    // Resolvers are asked in order of registration; the first that builds the scene wins.
    static void AddResolver(SceneResolver resolver);
    static void ClearResolvers();
};

// Marks an object (its root) to survive scene loads.
void DontDestroyOnLoad(GameObject* go);

}  // namespace Engine
