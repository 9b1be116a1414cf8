#pragma once
// Scene components with a lifecycle. The runtime calls, per component:
//   Awake      once, when its object is first active in the hierarchy (deferred while inactive);
//   OnEnable   each time it becomes enabled and active;
//   Start      once, before its first Update, only while enabled and active;
//   FixedUpdate / Update / LateUpdate  every physics step / frame while enabled and active;
//   OnDisable  each time it stops being enabled and active;
//   OnDestroy  when destroyed, if it was ever awoken.
// Routines started on a behaviour stop when its object is deactivated or it is destroyed.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Engine {

class Collider;

class Behaviour : public Component {
public:
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine on this behaviour. Runs it at once up to its first wait. Starting on an
    // inactive object logs an error and returns an empty handle, as the engine does.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}

    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}

    // Lifecycle bookkeeping, owned by the runtime.
    struct LifeState {
        bool awoken = false;
        bool started = false;
        bool startQueued = false;
        bool live = false;  // enabled and active: OnEnable ran and OnDisable has not
        int updateIndex = -1;
        int fixedIndex = -1;
        int lateIndex = -1;
        uint8_t callbacks = 0;  // which per-frame callbacks the concrete class overrides
    };
    LifeState& Life() { return life; }
    std::vector<struct RoutineEntry*>& Routines() { return routines; }

    enum CallbackBits : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

protected:
    Behaviour() = default;

private:
    bool isEnabled = true;
    LifeState life;
    std::vector<struct RoutineEntry*> routines;
};

// Which per-frame callbacks T overrides: a member pointer to an inherited function has the
// base's class type, so an override is visible in the type.
template <typename T>
constexpr uint8_t OverriddenCallbacks() {
    uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) bits |= Behaviour::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
        bits |= Behaviour::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
        bits |= Behaviour::kLateUpdate;
    return bits;
}

}  // namespace Engine
