#include "foundation/RecylableObject.h"

#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void RecylableObject::OnSpawn() {
    isAvailabe = true;
    // Deactivation (recycling included) stops this routine, so a copy recycled early is not
    // recycled again by an older spawn's timer.
    if (isAutoRecyle) StartCoroutine(AutoRecyle());
}

void RecylableObject::Recyle() {
    if (!isAvailabe) return;
    isAvailabe = false;
    if (PoolObjects* pool = PoolObjects::Ins()) {
        pool->DestroyObject(this);
    } else {
        Engine::Log::Error("No object pool to take {} back; deactivated instead", gameObject()->name());
        gameObject()->SetActive(false);
    }
}

Engine::Routine RecylableObject::AutoRecyle() {
    co_await Engine::WaitForSeconds{timeAutoRecyle};
    Recyle();
}
