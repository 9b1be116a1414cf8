/*
 * Switches the net and the catcher together, and passes on a touching collider only if it has the
 * Thief tag and an ICatchableThief component.
 */
#include "characters/ThiefCatcher.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void ThiefCatcher::Active(bool isActive) {
    if (Engine::GameObject* n = net.Get()) n->SetActive(isActive);
    gameObject()->SetActive(isActive);
}

void ThiefCatcher::OnTriggerEnter(Engine::Collider* other) {
    if (!other->CompareTag("Thief")) return;
    Engine::Log::Debug("{}", other->gameObject()->name());
    if (auto* thief = other->GetComponent<ICatchableThief>()) OnThiefCaught.Invoke(thief);
}
