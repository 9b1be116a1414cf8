/*
 * Finds the agent once in Awake and works through that handle; without an agent IsMoving is false
 * and StopMove does nothing.
 */
#include "characters/NavMeshAgentController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void NavMeshAgentController::Awake() {
    navMeshAgent = GetComponent<Engine::NavMeshAgent>();
}

bool NavMeshAgentController::IsMoving() const {
    Engine::NavMeshAgent* agent = navMeshAgent.Get();
    // Compares squares to avoid a root: 0.01 is 0.1 squared.
    return agent && agent->velocity().sqrMagnitude() > 0.01f;
}

void NavMeshAgentController::StopMove() {
    if (Engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetDestination(transform()->position());
}
