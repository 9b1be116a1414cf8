#include "stations/RecyleBin.h"

#include "characters/Player.h"
#include "characters/StackCollector.h"
#include "platform/core/GameObject.h"

void RecyleBin::OnPlayerStay(Player* player) {
    Recyle(player ? player->Collector() : nullptr);
}

void RecyleBin::Recyle(StackCollector* collector) {
    if (!collector) return;
    Product* product = collector->PopLast();
    if (!product) return;
    // The bin takes it over, so the throw no longer follows the carrier's turns.
    product->transform()->SetParent(transform(), true);
    Engine::Vector3 target = collectPoint ? collectPoint->position() : transform()->position();
    product->WorldRecyleJump(target, kThrowTime);
}
