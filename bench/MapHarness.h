#pragma once
// What the busy-map benchmarks do in place of a player: keep the shelves stocked and stand the
// player on a desk's money heap.
#include <vector>

#include "characters/Player.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "stations/CashierDesk.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/MartManager.h"
#include "stations/StoreShelf.h"

namespace BenchHarness {

// The shelves of the loaded map, found once (the lookup itself would allocate every frame). With
// `lowOnly`, a shelf is filled only once it is down to a quarter, leaving the rest to the workers.
inline void KeepShelvesStocked(std::vector<Engine::Ref<StoreShelf>>& shelves, bool lowOnly) {
    if (shelves.empty()) {
        std::vector<StoreShelf*> found;
        Engine::Runtime::Get().FindObjectsOfType(found);
        shelves.assign(found.begin(), found.end());
    }
    for (auto& ref : shelves)
        if (StoreShelf* s = ref.Get())
            if (ProductContainer* c = s->Container()) {
                auto* fixed = dynamic_cast<FixedPositionProductContainer*>(c);
                if (lowOnly && fixed && c->ProductCount() * 4 > fixed->MaxSlotCount()) continue;
                while (c->CanPushProduct()) c->GenerateObject();
            }
}

inline bool StandOnTheMoneyHeap(const char* deskName) {
    auto* mart = ServiceLocator::Instance()->GetService<MartManager>(false);
    Player* player = mart ? mart->MainPlayer() : nullptr;
    Engine::GameObject* till = Engine::GameObject::Find(deskName);
    auto* desk = till ? till->GetComponent<CashierDesk>() : nullptr;
    if (!player || !desk || !desk->MoneyContainer()) return false;
    auto* agent = player->GetComponent<Engine::NavMeshAgent>();
    return agent && agent->Warp(desk->MoneyContainer()->transform()->position());
}

}  // namespace BenchHarness
