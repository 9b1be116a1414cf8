#pragma once
// A bot's legs: forwards destinations to the navigation agent, applies speed levels and reports,
// every frame, whether the bot is moving (OnStartMove) or standing (OnStopMove) so its animation
// follows its actual velocity.
#include "characters/NavMeshAgentController.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

class BotMover : public NavMeshAgentController {
public:
    // Authored.
    float walkRadius = 5.0f;          // search radius for random and reachable positions
    float baseMovementSpeed = 10.0f;  // agent speed at upgrade level 0
    float speedIncrease = 0.5f;       // added per upgrade level

    // Invoked on every frame in which the bot is slow / moves, not only on a change.
    Engine::Event<> OnStopMove;
    Engine::Event<> OnStartMove;

    // Finds the agent and gives it the speed of level 0, so a bot walks by the speed formula from
    // its first frame; a speed upgrader then applies its level.
    void Awake() override;

    // Only while the agent is active and enabled.
    void SetDestination(Engine::Vector3 targetPosition);
    void SetUpgradeLevel(int level);
    float GetSpeed(int upgradeLevel) const { return baseMovementSpeed + speedIncrease * upgradeLevel; }
    void SetSpeed(float speed);
    // Squared distance below which a target counts as reached: stoppingDistance² + 0.1.
    float GetInteractableRange() const;
    // A random mesh point within walkRadius of the bot becomes the destination (none found: no
    // change).
    void MoveToRandomPosition();
    // The mesh point nearest `position` within walkRadius; `position` itself when none is near.
    Engine::Vector3 GetReachablePosition(Engine::Vector3 position) const;

    bool WasMoving() const { return isMoving; }

    void Update() override;

    static constexpr float kMovingSpeed = 0.1f;

private:
    bool isMoving = false;
};
