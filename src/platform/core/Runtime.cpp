/*
 * Drives game objects and their behaviours through each frame, and owns the objects, scenes, hooks
 * and pending work. Tick is the entry point: it works through queues (scene loads, starts,
 * destroys) and through three lists of enabled behaviours, with hooks run between them. Creation,
 * activation and enabling feed those lists through Enable, while Disable and Release take
 * behaviours out. Because callbacks may change the lists while they are being walked, removal only
 * nulls a slot, and CompactLists closes the gaps once no pass is running. Per-behaviour flags
 * (awoken, live, started) keep each callback in its proper turn.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Engine {

namespace {
// Exceptions end here, so state set before the callback stays as it was: a behaviour whose Start
// throws still counts as started and is not started again.
template <typename F>
void Guarded(const Object* where, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} in {}: {}", what, where ? where->name() : std::string("(none)"), e.what());
    } catch (...) {
        Log::Error("{} in {}: unknown error", what, where ? where->name() : std::string("(none)"));
    }
}

// Returns a reference, so the fallback text has to be static to outlive the call.
const std::string& OwnerName(const Component* c) {
    static const std::string none = "(none)";
    return c && c->gameObject() ? c->gameObject()->name() : none;
}

// Nulls the slot instead of erasing it, so the other behaviours' stored indices stay right and a
// running pass can go on by index. An index of -1 means "not in this list", which makes a second
// call do nothing.
void RemoveFrom(std::vector<Behaviour*>& list, int& index) {
    if (index >= 0 && index < static_cast<int>(list.size())) list[static_cast<size_t>(index)] = nullptr;
    index = -1;
}
}  // namespace

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() {
    activeScene = std::make_unique<Scene>("Main");
    persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
}

int Runtime::AddHook(FramePhase phase, std::function<void()> fn) {
    int id = nextHookId++;
    hooks.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(fn)}));
    return id;
}

// While hooks are running the entry is only marked, because erasing it would shift the vector
// under RunHooks and could free the function being called. RunHooks erases marked entries when its
// outermost pass ends.
void Runtime::RemoveHook(int id) {
    for (auto& h : hooks)
        if (h->id == id) h->removed = true;
    if (runningHooks == 0)
        hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const auto& h) { return h->removed; }),
                    hooks.end());
}

void Runtime::RunHooks(FramePhase phase) {
    ++runningHooks;
    // The size is read again on each turn, so a hook added during this pass for the same phase
    // also runs in it.
    for (size_t i = 0; i < hooks.size(); ++i) {
        Hook* h = hooks[i].get();
        if (h->phase != phase || h->removed) continue;
        try {
            h->fn();
        } catch (const std::exception& e) {
            Log::Error("Engine phase {} failed: {}", static_cast<int>(phase), e.what());
        }
    }
    // The counter allows for nested passes; only the outermost one may erase.
    if (--runningHooks == 0)
        hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const auto& h) { return h->removed; }),
                    hooks.end());
}

GameObject* Runtime::NewGameObject(std::string name, Transform* parent, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // Remembers the slot in the owning vector so that Release can remove the object without a
    // search.
    go->ownerIndex = objects.size();
    objects.push_back(std::move(owned));
    ++structureVersion;
    go->selfActive = active;
    go->hierarchyActive = false;
    // The transform is always the first component.
    auto t = std::make_unique<Transform>();
    go->ownTransform = t.get();
    t->owner = go;
    t->classId = ComponentTypes::Id<Transform>();
    go->components.push_back(std::move(t));
    if (parent) {
        go->ownTransform->parentTransform = parent;
        parent->children.push_back(go->ownTransform);
    } else {
        AddRoot(go, activeScene.get());
    }
    // selfActive holds the object's own setting, hierarchyActive the effective one. An object
    // created active under an inactive parent gets true and false, and ActivateTree picks it up
    // when the parent is activated. The flag is set directly because the new object has only its
    // transform, so there is no Awake to run yet.
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    if (active && parentActive) go->hierarchyActive = true;
    return go;
}

// Does not take the object out of an earlier scene; call RemoveRoot first, as MoveRootToScene
// does, or it would be listed in both.
void Runtime::AddRoot(GameObject* go, Scene* scene) {
    go->rootScene = scene;
    scene->roots.push_back(go);
}

void Runtime::RemoveRoot(GameObject* go) {
    Scene* s = go->rootScene;
    if (!s) return;
    auto& r = s->roots;
    r.erase(std::remove(r.begin(), r.end(), go), r.end());
    go->rootScene = nullptr;
}

// Scenes list only topmost objects, so passing a child moves the whole tree it belongs to.
void Runtime::MoveRootToScene(GameObject* go, Scene* scene) {
    GameObject* top = go->transform()->root()->gameObject();
    if (top->rootScene == scene) return;
    RemoveRoot(top);
    AddRoot(top, scene);
}

void DontDestroyOnLoad(GameObject* go) {
    if (go) Runtime::Get().MoveRootToScene(go, Runtime::Get().PersistentScene());
}

// On an inactive object Awake is put off until ActivateTree reaches the behaviour. On an active
// one Awake runs at once, even if the behaviour is disabled; only Enable depends on that setting.
void Runtime::OnComponentAttached(GameObject* go, Component* c) {
    ++structureVersion;
    auto* b = As<Behaviour>(c);
    if (!b || !go->hierarchyActive || go->destroying) return;
    // Set before the call, so that if Awake leads to another activation of the object, Awake is
    // not run twice.
    b->Life().awoken = true;
    Guarded(go, "Awake", [&] { b->Awake(); });
    // Checked after Awake, which may have disabled the behaviour, deactivated the object or
    // already caused it to be enabled.
    if (b->enabled() && go->hierarchyActive && !b->Life().live) Enable(b);
}

// Callers must check that the behaviour is not live yet; a second call would add it to the lists
// twice and lose the first index. It joins the lists before its Start has run, and RunList passes
// over it until then.
void Runtime::Enable(Behaviour* b) {
    auto& life = b->Life();
    life.live = true;
    if (life.callbacks & Behaviour::kUpdate) {
        life.updateIndex = static_cast<int>(updateList.size());
        updateList.push_back(b);
    }
    if (life.callbacks & Behaviour::kFixedUpdate) {
        life.fixedIndex = static_cast<int>(fixedList.size());
        fixedList.push_back(b);
    }
    if (life.callbacks & Behaviour::kLateUpdate) {
        life.lateIndex = static_cast<int>(lateList.size());
        lateList.push_back(b);
    }
    // startQueued prevents a double entry when a behaviour is disabled and enabled again before
    // its Start is due.
    if (!life.started && !life.startQueued) {
        life.startQueued = true;
        pendingStarts.emplace_back(b);
    }
    Guarded(b->gameObject(), "OnEnable", [&] { b->OnEnable(); });
}

// live is cleared before OnDisable runs, so a nested call won't send OnDisable again. Routines are
// stopped even if the behaviour wasn't live, since one disabled by itself may still have some
// running.
void Runtime::Disable(Behaviour* b, bool stopRoutines) {
    auto& life = b->Life();
    if (life.live) {
        life.live = false;
        RemoveFrom(updateList, life.updateIndex);
        RemoveFrom(fixedList, life.fixedIndex);
        RemoveFrom(lateList, life.lateIndex);
        listsDirty = true;
        Guarded(b->gameObject(), "OnDisable", [&] { b->OnDisable(); });
    }
    if (stopRoutines) routines.StopAll(b);
}

// Acts only when the setting and the live flag differ, so repeated calls with the same value do
// nothing. On an inactive object nothing happens here; ActivateTree reads the setting later.
void Runtime::OnBehaviourEnabledChanged(Behaviour* b) {
    GameObject* go = b->gameObject();
    if (!go || go->destroying || !go->hierarchyActive) return;
    if (b->enabled() && !b->Life().live)
        Enable(b);
    else if (!b->enabled() && b->Life().live)
        Disable(b, false);  // disabling a behaviour leaves its routines running
}

void Runtime::ActivateTree(GameObject* go) {
    if (go->destroying) return;
    go->hierarchyActive = true;
    // Index loop: a creation handler may add components.
    for (size_t i = 0; i < go->components.size(); ++i) {
        if (!go->hierarchyActive) return;  // a handler deactivated the object again
        auto* b = As<Behaviour>(go->components[i].get());
        if (!b) continue;
        if (!b->Life().awoken) {
            b->Life().awoken = true;
            Guarded(go, "Awake", [&] { b->Awake(); });
        }
        // hierarchyActive is tested again because Awake may have switched the object off.
        if (b->enabled() && go->hierarchyActive && !b->Life().live) Enable(b);
    }
    auto& kids = go->ownTransform->children;
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject* child = kids[i]->gameObject();
        // A child switched off by itself stays off, along with everything below it, when its
        // parent is activated.
        if (child->selfActive && !child->hierarchyActive && go->hierarchyActive) ActivateTree(child);
    }
}

void Runtime::DeactivateTree(GameObject* go) {
    // Cleared before the handlers run, so an OnDisable that sets a behaviour enabled again cannot
    // bring it back to life while the tree is going down.
    go->hierarchyActive = false;
    for (size_t i = 0; i < go->components.size(); ++i)
        if (auto* b = As<Behaviour>(go->components[i].get())) Disable(b, true);
    auto& kids = go->ownTransform->children;
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject* child = kids[i]->gameObject();
        if (child->hierarchyActive) DeactivateTree(child);
    }
}

void Runtime::OnHierarchyActiveChanged(GameObject* go, bool active) {
    if (active)
        ActivateTree(go);
    else
        DeactivateTree(go);
}

void Runtime::RunPendingStarts() {
    // Starts may enable further behaviours; those start in this same pass.
    for (size_t i = 0; i < pendingStarts.size(); ++i) {
        Behaviour* b = pendingStarts[i].Get();
        if (!b) continue;
        auto& life = b->Life();
        life.startQueued = false;
        // A behaviour disabled before its turn drops out here with startQueued cleared, so the
        // next Enable can queue it again.
        if (!life.live || life.started) continue;  // queued again when next enabled
        life.started = true;
        Guarded(b->gameObject(), "Start", [&] { b->Start(); });
    }
    pendingStarts.clear();
}

void Runtime::RunList(std::vector<Behaviour*>& list, void (Behaviour::*fn)(), const char* what) {
    ++iteratingLists;
    // If the behaviour in slot 1 of 3 is disabled and enabled again during the pass, it moves to
    // slot 3. The count stays 3, so it isn't called a second time.
    size_t count = list.size();  // behaviours enabled during the pass wait for their Start
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->Life().started) continue;
        try {
            (b->*fn)();
        } catch (const std::exception& e) {
            Log::Error("{} in {}: {}", what, OwnerName(b), e.what());
        } catch (...) {
            Log::Error("{} in {}: unknown error", what, OwnerName(b));
        }
    }
    --iteratingLists;
    if (iteratingLists == 0 && listsDirty) CompactLists();
}

// Closes the gaps while keeping call order, and updates each stored index: [A, null, B] becomes
// [A, B], and B's index goes from 2 to 1. It must not run while a list is being walked, since
// entries would slide past the loop's position.
void Runtime::CompactLists() {
    auto compact = [](std::vector<Behaviour*>& list, int Behaviour::LifeState::*index) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->Life().*index = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
    };
    compact(updateList, &Behaviour::LifeState::updateIndex);
    compact(fixedList, &Behaviour::LifeState::fixedIndex);
    compact(lateList, &Behaviour::LifeState::lateIndex);
    listsDirty = false;
}

void Runtime::ScheduleDestroy(Object* obj) {
    pendingDestroys.emplace_back(obj);
}

void Runtime::DestroyImmediate(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponentNow(c);
}

void Runtime::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    // Removing the transform alone would leave the object without the ownTransform that the rest
    // of this code relies on.
    if (!go || c == go->ownTransform) return;  // a transform goes with its object
    if (auto* b = As<Behaviour>(c)) {
        Disable(b, true);
        if (b->Life().awoken) Guarded(go, "OnDestroy", [&] { b->OnDestroy(); });
    }
    ++structureVersion;
    auto& comps = go->components;
    for (size_t i = 0; i < comps.size(); ++i) {
        if (comps[i].get() == c) {
            // Moved out first so that the component's destructor runs after the erase, when the
            // component list is in order again.
            std::unique_ptr<Component> doomed = std::move(comps[i]);
            comps.erase(comps.begin() + static_cast<long>(i));
            break;
        }
    }
}

void Runtime::DestroyGameObjectNow(GameObject* go) {
    if (go->destroying) return;
    if (go->hierarchyActive) DeactivateTree(go);
    // Mark the whole subtree first so nothing in it is revived by a destruction handler.
    std::vector<GameObject*> subtree;
    // The list grows while it is walked, which puts every parent ahead of its children; the
    // release loop below depends on that order.
    subtree.push_back(go);
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroying = true;
        for (Transform* c : subtree[i]->ownTransform->children) subtree.push_back(c->gameObject());
    }
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components.size(); ++i) {
            auto* b = As<Behaviour>(g->components[i].get());
            if (!b) continue;
            routines.StopAll(b);
            if (b->Life().awoken) Guarded(g, "OnDestroy", [&] { b->OnDestroy(); });
        }
    }
    if (go->ownTransform->parent())
        go->ownTransform->DetachFromParent();
    else
        RemoveRoot(go);
    // Children first, so no parent is freed while a child still points at it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) Release(*it);
}

// Frees one object in constant time by moving the last one into its slot. With five objects and
// idx 1, the object from slot 4 moves to slot 1 and its ownerIndex becomes 1. The order of objects
// can therefore change, and with it which of several matches a search finds first.
void Runtime::Release(GameObject* go) {
    for (auto& c : go->components)
        if (auto* b = As<Behaviour>(c.get())) {
            auto& life = b->Life();
            RemoveFrom(updateList, life.updateIndex);
            RemoveFrom(fixedList, life.fixedIndex);
            RemoveFrom(lateList, life.lateIndex);
        }
    listsDirty = true;
    ++structureVersion;
    size_t idx = go->ownerIndex;
    std::unique_ptr<GameObject> doomed = std::move(objects[idx]);
    // Skipped for the last slot, where there is nothing to move in and objects.back() is the
    // pointer just emptied.
    if (idx + 1 != objects.size()) {
        objects[idx] = std::move(objects.back());
        objects[idx]->ownerIndex = idx;
    }
    objects.pop_back();
    // Components go before the object; the transform's children list is already empty or stale.
    doomed->ownTransform->children.clear();
    doomed->components.clear();
}

void Runtime::ProcessDestroys() {
    // Destruction handlers may destroy more objects; they go in this same pass.
    for (size_t i = 0; i < pendingDestroys.size(); ++i) {
        // Read out by index each time, because a handler that schedules another destroy may
        // reallocate the vector.
        Object* obj = pendingDestroys[i].Get();
        if (obj) DestroyImmediate(obj);
    }
    pendingDestroys.clear();
    if (iteratingLists == 0 && listsDirty) CompactLists();
}

std::shared_ptr<AsyncOperation> Runtime::QueueSceneLoad(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->name = name;
    sceneLoads.push_back(op);
    return op;
}

void Runtime::ProcessSceneLoads() {
    // Finished loads are marked before new ones begin. A load built at frame 10 gets doneFrame 11,
    // so whoever holds the operation sees it done no earlier than frame 11.
    for (auto& op : sceneLoads)
        if (op->started && !op->done && !op->loadFailed && Time::frameCount() >= op->doneFrame)
            op->done = true;
    sceneLoads.erase(
        std::remove_if(sceneLoads.begin(), sceneLoads.end(),
                       [](const std::shared_ptr<AsyncOperation>& op) { return op->done || op->loadFailed; }),
        sceneLoads.end());
    for (size_t i = 0; i < sceneLoads.size(); ++i) {
        // Copied, not referenced: a destruction handler or a resolver may queue another load and
        // reallocate the vector. Such a load is started in this same loop.
        auto op = sceneLoads[i];
        if (op->started) continue;
        op->started = true;
        // Replace the active scene: its objects go now, survivors stay in the persistent scene.
        std::vector<GameObject*> doomed = activeScene->roots;
        for (GameObject* go : doomed) DestroyGameObjectNow(go);
        activeScene->loaded = false;
        // The old Scene object is kept until Reset, so pointers to it stay valid after the switch.
        retiredScenes.push_back(std::move(activeScene));
        activeScene = std::make_unique<Scene>(op->name);
        bool built = false;
        // Resolvers are asked in the order they were added, and the first to return true ends the
        // search; an exception ends it as well.
        for (auto& resolve : resolvers) {
            try {
                if (resolve(op->name, *activeScene)) {
                    built = true;
                    break;
                }
            } catch (const std::exception& e) {
                Log::Error("Scene '{}' failed to load: {}", op->name, e.what());
                break;
            }
        }
        if (!built) {
            Log::Error("Scene '{}' couldn't be loaded: no scene of that name", op->name);
            op->loadFailed = true;
            continue;
        }
        op->doneFrame = Time::frameCount() + 1;
    }
}

GameObject* Runtime::FindByName(std::string_view name) const {
    for (auto& go : objects)
        if (!go->destroying && go->activeInHierarchy() && go->name() == name) return go.get();
    return nullptr;
}

void Runtime::Tick(float unscaledDelta, double realTimeNow) {
    Time::BeginFrame(unscaledDelta, realTimeNow);
    ProcessSceneLoads();
    RunPendingStarts();

    // Time left over is carried to the next frame. With a step of 0.02 and a delta of 0.05, two
    // steps run and 0.01 remains. The small tolerance keeps rounding error from putting off a step
    // that is due.
    fixedAccumulator += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    while (fixedAccumulator + 1e-9 >= step) {
        fixedAccumulator -= step;
        Time::BeginFixedStep();
        RunList(fixedList, &Behaviour::FixedUpdate, "FixedUpdate");
        RunHooks(FramePhase::Physics);
        Time::EndFixedStep();
        // Behaviours created during a step get their Start before the next step.
        RunPendingStarts();
    }

    RunHooks(FramePhase::Input);
    // Last start pass of the frame. A behaviour enabled from here on, for example during Update,
    // has its Start in the next Tick and gets no LateUpdate until then.
    RunPendingStarts();
    RunList(updateList, &Behaviour::Update, "Update");
    routines.ResumeFrame(Time::frameCount(), Time::timeAsDouble(), Time::realtimeSinceStartupAsDouble());
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Navigation);
    RunList(lateList, &Behaviour::LateUpdate, "LateUpdate");
    RunHooks(FramePhase::Render);
    routines.ResumeEndOfFrame(Time::frameCount());
    RunHooks(FramePhase::EndOfFrame);
    // Objects scheduled for destruction during the frame exist until this point, so later phases
    // of the frame can still meet them.
    ProcessDestroys();
    RunHooks(FramePhase::StoreCommit);
}

void Runtime::Quit() {
    std::vector<Behaviour*> all;
    FindObjectsOfType<Behaviour>(all);
    // Held as Refs because one behaviour's handler may destroy another that is still waiting for
    // its turn.
    std::vector<Ref<Behaviour>> refs(all.begin(), all.end());
    for (auto& r : refs)
        if (Behaviour* b = r.Get(); b && b->Life().awoken)
            Guarded(b->gameObject(), "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    RunHooks(FramePhase::Quit);
    RunHooks(FramePhase::StoreCommit);
}

void Runtime::Pause(bool paused) {
    std::vector<Behaviour*> all;
    FindObjectsOfType<Behaviour>(all);
    std::vector<Ref<Behaviour>> refs(all.begin(), all.end());
    for (auto& r : refs)
        if (Behaviour* b = r.Get(); b && b->Life().awoken)
            Guarded(b->gameObject(), "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void Runtime::Reset() {
    routines.Clear();
    for (Scene* s : {activeScene.get(), persistentScene.get()}) {
        // Copied for the same reason as in ProcessSceneLoads. Destroying still runs OnDisable and
        // OnDestroy, which may create objects; the loop after this one goes on until none are
        // left.
        std::vector<GameObject*> doomed = s->roots;
        for (GameObject* go : doomed) DestroyGameObjectNow(go);
    }
    while (!objects.empty()) DestroyGameObjectNow(objects.back()->transform()->root()->gameObject());
    pendingStarts.clear();
    pendingDestroys.clear();
    updateList.clear();
    fixedList.clear();
    lateList.clear();
    listsDirty = false;
    // nextHookId is not set back, so an id from before the reset never matches a hook added later.
    hooks.clear();
    resolvers.clear();
    sceneLoads.clear();
    retiredScenes.clear();
    activeScene = std::make_unique<Scene>("Main");
    persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
    fixedAccumulator = 0;
    Time::Reset();
}

}  // namespace Engine
