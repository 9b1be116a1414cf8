/*
 * Stick input slides the agent at once but only stores the wanted facing; the physics step then
 * turns the body towards it bit by bit.
 */
#include "characters/PlayerMover.h"

#include "platform/core/Time.h"

void PlayerMover::Awake() {
    NavMeshAgentController::Awake();
    movementSpeed = baseMovementSpeed;
}

void PlayerMover::OnChangeMovementInput(Engine::Vector2 movementInput) {
    // The map camera has no yaw, so up on the stick is +z, straight up the screen.
    const Engine::Vector3 direction{movementInput.x, 0, movementInput.y};
    // A centred stick gives no direction to look along, so the last facing stays the target.
    if (direction.sqrMagnitude() > 1e-12f) targetRotation = Engine::Quaternion::LookRotation(direction);
    if (Engine::NavMeshAgent* agent = navMeshAgent.Get())
        agent->Move(direction * movementSpeed * Engine::Time::deltaTime());
}

void PlayerMover::SetUpgradeLevel(int level) {
    movementSpeed = baseMovementSpeed + speedIncrease * static_cast<float>(level);
}

void PlayerMover::StopRotation() {
    if (Engine::Transform* body = mainBody.Get()) targetRotation = body->localRotation();
}

void PlayerMover::FixedUpdate() {
    Engine::Transform* body = mainBody.Get();
    if (!body) return;
    // With rotationSpeed 10 and a 0.02 s step, t is 0.2; the clamp keeps a long step from turning
    // past the target.
    const float t = Engine::Mathf::Clamp01(rotationSpeed * Engine::Time::fixedDeltaTime());
    body->SetLocalRotation(Engine::Quaternion::Slerp(body->rotation(), targetRotation, t));
}
