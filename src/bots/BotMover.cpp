/*
 * Passes destinations and speeds on to the navigation agent and reads its velocity back every
 * frame; a missing agent is tolerated as a dropped request, a stopping distance of 0 or a speed of
 * 0.
 */
#include "bots/BotMover.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"

using namespace Engine;

void BotMover::Awake() {
    NavMeshAgentController::Awake();
    SetUpgradeLevel(0);
}

void BotMover::SetDestination(Vector3 targetPosition) {
    NavMeshAgent* agent = navMeshAgent.Get();
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(targetPosition);
}

void BotMover::SetUpgradeLevel(int level) {
    SetSpeed(GetSpeed(level));
}

void BotMover::SetSpeed(float speed) {
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetSpeed(speed);
}

// The stopping distance is squared to be compared with a squared distance, and the added 0.1 keeps
// the range above zero when the agent stops at 0. A stopping distance of 2 gives 4.1.
float BotMover::GetInteractableRange() const {
    NavMeshAgent* agent = navMeshAgent.Get();
    float stop = agent ? agent->stoppingDistance() : 0.0f;
    return stop * stop + 0.1f;
}

void BotMover::MoveToRandomPosition() {
    // The offset varies in height too, so the point is snapped to the mesh before it is used.
    Vector3 point = transform()->position() + Random::insideUnitSphere() * walkRadius;
    NavHit hit;
    if (NavMesh::SamplePosition(point, walkRadius, &hit)) SetDestination(hit.position);
}

Vector3 BotMover::GetReachablePosition(Vector3 position) const {
    NavHit hit;
    if (NavMesh::SamplePosition(position, walkRadius, &hit)) return hit.position;
    return position;
}

void BotMover::Update() {
    NavMeshAgent* agent = navMeshAgent.Get();
    float speed = agent ? agent->velocity().magnitude() : 0.0f;
    bool moving = speed > kMovingSpeed;
    if (moving)
        OnStartMove.Invoke();
    else
        OnStopMove.Invoke();
    isMoving = moving;
}
