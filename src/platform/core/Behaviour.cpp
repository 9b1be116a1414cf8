/*
 * Passes a behaviour's enable changes and coroutine requests on to the shared Runtime. Starting a
 * coroutine needs an active object that is not being destroyed, but not an enabled behaviour.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Engine {

void Behaviour::SetEnabled(bool value) {
    if (isEnabled == value) return;
    // Stored before the call so that isActiveAndEnabled already reflects the new value there.
    isEnabled = value;
    Runtime::Get().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return isEnabled && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy() || gameObject()->IsDestroying()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive",
                   gameObject() ? gameObject()->name() : std::string("(none)"));
        return {};
    }
    return Runtime::Get().Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    // IsRunning is checked before entry is read; a routine hosted by another behaviour is left
    // running.
    if (handle.IsRunning() && handle.entry->host == this) Runtime::Get().Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    Runtime::Get().Routines().StopAll(this);
}

}  // namespace Engine
