#pragma once
// A collector that puts products on authored slots, in filling order. It has no place for a
// product beyond its slots, so its callers must ask CanCollect first.
#include <vector>

#include "characters/StackCollector.h"
#include "platform/core/Transform.h"

class FixedPositionsCollector : public StackCollector {
public:
    // Authored: direct children of the collector, in filling order (see GetPositions).
    std::vector<Engine::Ref<Engine::Transform>> collectPositions;

    bool CanCollect() const override { return Count() < static_cast<int>(collectPositions.size()); }
    // Authoring: every descendant tagged "ProductSlot", depth first, becomes a slot.
    void GetPositions();

protected:
    Engine::Vector3 GetLocalPushPosition() const override;
    // The full marker stays where it was authored.
    Engine::Vector3 GetMaxPosition() const override;
    void ReorderObjects() override;
};
