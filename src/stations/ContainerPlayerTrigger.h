#pragma once
// Lets the player trade with the product container on the same object: the player calls its
// trigger interfaces, the container takes its stack and its Collect. Stations add it after the
// container, so should the container answer the interfaces itself, the player calls the container
// first and this stays silent.
#include "characters/PlayerTriggers.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "stations/ProductContainer.h"

class ContainerPlayerTrigger : public Engine::Behaviour,
                               public IPlayerEnterTrigger,
                               public IPlayerStayTrigger,
                               public IPlayerExitTrigger {
public:
    Engine::Ref<ProductContainer> container;

    void OnPlayerEnter(Player* player) override;
    void OnPlayerStay(Player* player) override;
    void OnPlayerExit(Player* player) override;
};
