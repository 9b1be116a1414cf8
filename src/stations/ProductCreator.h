#pragma once
// A source of raw goods: fills its container from nothing, one product per delaySpawnTime seconds
// of game time. The timer is asked before the room, so while the container is full the intervals
// pass without a product and the next one comes at the next mark of the timer, not at once.
#include <optional>

#include "foundation/DelayCaller.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "stations/ProductContainer.h"

class ProductCreator : public Engine::Behaviour {
public:
    // Authored.
    float delaySpawnTime = 2.0f;
    Engine::Ref<ProductContainer> container;

    void Start() override { spawnCaller.emplace(delaySpawnTime); }
    void Update() override;

    // The pace timer, created at the first frame.
    std::optional<DelayCaller> spawnCaller;
};
