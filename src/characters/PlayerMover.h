#pragma once
// Moves and turns the player by the joystick: the stick's vector, read on the floor (x right, y
// away from the camera, which looks straight along +z), slides the player's agent along the mesh
// directly (no path), at the speed of the player's speed upgrade level, and the model turns
// towards the walking direction in physics steps.
#include "characters/NavMeshAgentController.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class PlayerMover : public NavMeshAgentController {
public:
    // Authored.
    Engine::Ref<Engine::Transform> mainBody;  // the model that turns to face the walking direction
    float baseMovementSpeed = 10.0f;          // units per second at upgrade level 0
    float speedIncrease = 0.5f;               // added per upgrade level
    float rotationSpeed = 10.0f;              // fraction of the remaining turn per second

    // The agent; level 0's speed until the speed upgrade sets its level.
    void Awake() override;

    // Walks by the stick for this frame: not normalised, so a half-tilted stick walks at half speed.
    void OnChangeMovementInput(Engine::Vector2 movementInput);
    void SetUpgradeLevel(int level);
    // The body stops turning where it is.
    void StopRotation();

    // Turns the body towards targetRotation.
    void FixedUpdate() override;

    float MovementSpeed() const { return movementSpeed; }
    Engine::Quaternion TargetRotation() const { return targetRotation; }

private:
    Engine::Quaternion targetRotation = Engine::Quaternion::identity();
    float movementSpeed = 0.0f;
};
