#pragma once
// The mart's rubbish bin: each call takes the most recently collected product off a carrier,
// whatever its kind, and throws it into the bin, where it goes back to the pool. The player
// empties a stack of n products in n interaction ticks; recycling workers call Recyle directly.
// Nothing is paid or counted for discarded products.
#include "characters/PlayerTriggers.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class StackCollector;

class RecyleBin : public Engine::Behaviour, public IPlayerStayTrigger {
public:
    // Authored: where discarded products land, inside the bin.
    Engine::Ref<Engine::Transform> collectPoint;

    // One interaction tick of the player standing in the bin's trigger: its stack loses one.
    void OnPlayerStay(Player* player) override;
    // Discards the top product of `collector`; nothing when it is empty.
    void Recyle(StackCollector* collector);

    static constexpr float kThrowTime = 0.5f;
};
