/*
 * Gives each product the slot with its own index: a push takes the slot at Count(), and a reorder
 * puts the products back on theirs. Where a slot is missing, the product goes to the collector's
 * origin.
 */
#include "characters/FixedPositionsCollector.h"

#include "foundation/TransformExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void FixedPositionsCollector::GetPositions() {
    collectPositions.clear();
    for (Engine::Transform* slot :
         NuxExtension::TransformExtensions::FindObjectsWithTag(transform(), "ProductSlot"))
        collectPositions.emplace_back(slot);
}

Engine::Vector3 FixedPositionsCollector::GetLocalPushPosition() const {
    // The count before the push is the next free index: with 2 products held, the third goes to
    // slot 2.
    size_t index = static_cast<size_t>(Count());
    Engine::Transform* slot = index < collectPositions.size() ? collectPositions[index].Get() : nullptr;
    if (!slot) {
        // Overfilled by a caller that skipped CanCollect: the product waits at the collector's origin.
        Engine::Log::Warn("{}: no slot {} for a collected product", gameObject()->name(), index);
        return Engine::Vector3::zero();
    }
    // For a slot that is a direct child this equals its localPosition, which ReorderObjects uses.
    return transform()->InverseTransformPoint(slot->position());
}

Engine::Vector3 FixedPositionsCollector::GetMaxPosition() const {
    Engine::GameObject* marker = maxObject.Get();
    return marker ? marker->transform()->localPosition() : Engine::Vector3::zero();
}

void FixedPositionsCollector::ReorderObjects() {
    for (int i = 0; i < Count(); ++i) {
        Product* p = At(i);
        if (!p) continue;
        Engine::Transform* slot = static_cast<size_t>(i) < collectPositions.size()
                                      ? collectPositions[static_cast<size_t>(i)].Get()
                                      : nullptr;
        p->SetLocalPosition(slot ? slot->localPosition() : Engine::Vector3::zero());
    }
}
