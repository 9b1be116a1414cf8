/*
 * Passes each player call on to the container if it still exists; enter and exit ignore the
 * player, while stay needs one for its stack and collect callback.
 */
#include "stations/ContainerPlayerTrigger.h"

#include "characters/Player.h"

void ContainerPlayerTrigger::OnPlayerEnter(Player*) {
    if (ProductContainer* c = container.Get()) c->OnPlayerEnter();
}

void ContainerPlayerTrigger::OnPlayerStay(Player* player) {
    ProductContainer* c = container.Get();
    if (!c || !player) return;
    c->OnPlayerStay(player->Collector(), [player](Product* product) { player->Collect(product); });
}

void ContainerPlayerTrigger::OnPlayerExit(Player*) {
    if (ProductContainer* c = container.Get()) c->OnPlayerExit();
}
