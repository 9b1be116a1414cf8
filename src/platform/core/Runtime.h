#pragma once
// The engine's frame loop and object lifecycle. One frame, in this order:
//   scene loads -> pending Starts -> fixed steps (FixedUpdate, then physics and triggers)
//   -> input -> pending Starts -> Update -> routines resumed -> tweens -> navigation agents
//   -> LateUpdate -> render -> end-of-frame routines -> deferred destroys -> store commit.
// Subsystems outside the core (physics, input, tweens, navigation, drawing, the store) join
// through hooks at their phase. An error thrown by a component callback is logged and the frame
// goes on with the next component.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace Engine {

enum class FramePhase { Physics, Input, Tweens, Navigation, Render, EndOfFrame, StoreCommit, Quit, Count };

class Runtime {
public:
    static Runtime& Get();

    // Runs one frame of `unscaledDelta` seconds; realTimeNow is the real clock at its start.
    void Tick(float unscaledDelta, double realTimeNow);
    // Sends the quit notification to every active behaviour, then runs the quit hooks.
    void Quit();
    void Pause(bool paused);

    // Hooks run in registration order at their phase; the id removes one.
    int AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(int id);

    // Destroys every object and routine and clears hooks, scenes, resolvers and time: a fresh engine.
    void Reset();

    RoutineScheduler& Routines() { return routines; }
    Scene* ActiveScene() { return activeScene.get(); }
    Scene* PersistentScene() { return persistentScene.get(); }
    size_t ObjectCount() const { return objects.size(); }

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : objects) {
            if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& go : objects) {
            if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
            go->GetComponents<T>(out);
        }
    }
    GameObject* FindByName(std::string_view name) const;
    // Bumped whenever an object or a component is created or destroyed: a scan of the scene made
    // at one version finds exactly the same things (in the same order) while it holds.
    uint64_t StructureVersion() const { return structureVersion; }

    // Object model internals used by GameObject, Behaviour and scenes.
    GameObject* NewGameObject(std::string name, Transform* parent, bool active);
    void ScheduleDestroy(Object* obj);
    void DestroyImmediate(Object* obj);
    void OnComponentAttached(GameObject* go, Component* c);
    void OnBehaviourEnabledChanged(Behaviour* b);
    void OnHierarchyActiveChanged(GameObject* go, bool active);
    void MoveRootToScene(GameObject* go, Scene* scene);
    void RemoveRoot(GameObject* go);
    void AddRoot(GameObject* go, Scene* scene);
    std::shared_ptr<AsyncOperation> QueueSceneLoad(const std::string& name);
    void AddResolver(SceneResolver r) { resolvers.push_back(std::move(r)); }
    void ClearResolvers() { resolvers.clear(); }

private:
    Runtime();
    void RunHooks(FramePhase phase);
    void RunPendingStarts();
    void RunList(std::vector<Behaviour*>& list, void (Behaviour::*fn)(), const char* what);
    void Enable(Behaviour* b);
    void Disable(Behaviour* b, bool stopRoutines);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();
    void ProcessSceneLoads();
    void CompactLists();
    void Release(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> objects;
    uint64_t structureVersion = 1;
    std::vector<Behaviour*> updateList, fixedList, lateList;
    bool listsDirty = false;
    int iteratingLists = 0;
    std::vector<Ref<Behaviour>> pendingStarts;
    std::vector<Ref<Object>> pendingDestroys;
    RoutineScheduler routines;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    // Boxed so a hook that adds hooks while it runs does not move the one being called.
    std::vector<std::unique_ptr<Hook>> hooks;
    int runningHooks = 0;
    int nextHookId = 1;
    double fixedAccumulator = 0;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::vector<std::unique_ptr<Scene>> retiredScenes;
    std::vector<SceneResolver> resolvers;
    std::vector<std::shared_ptr<AsyncOperation>> sceneLoads;
};

}  // namespace Engine
