#pragma once
// The thin base of the player's and the bots' movers over the navigation agent on the same object.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/nav/NavMeshAgent.h"

class NavMeshAgentController : public Engine::Behaviour {
public:
    // Finds the agent. Overrides call the base first.
    void Awake() override;

    // Faster than 0.1 units per second.
    bool IsMoving() const;
    // Sends the agent to where the character stands.
    void StopMove();

    Engine::NavMeshAgent* Agent() const { return navMeshAgent.Get(); }

protected:
    Engine::Ref<Engine::NavMeshAgent> navMeshAgent;
};
