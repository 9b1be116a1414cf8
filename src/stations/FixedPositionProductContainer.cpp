/*
 * Places products in authored slots, using the current product count as the index of the next
 * slot, and mirrors the count and the limit on an optional display. Load runs the base Load first,
 * then settles the capacity, then spawns the display and fills it in. After that, Save and
 * SetMaxCapcity refresh it. With no display the refresh and the scaling do nothing.
 */
#include "stations/FixedPositionProductContainer.h"

#include <algorithm>

#include "foundation/ServiceLocator.h"
#include "foundation/TransformExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

int FixedPositionProductContainer::MaxSlotCount() const {
    // With 4 slots, a capacity of 6 gives a limit of 4, and a capacity of 3 gives 3 and leaves the
    // last slot unused.
    return std::min(capacity, static_cast<int>(productSlots.size()));
}

Engine::Transform* FixedPositionProductContainer::NextSlot() const {
    size_t index = static_cast<size_t>(ProductCount());
    // With 2 products held, the next one goes to productSlots[2], the third slot.
    if (index < productSlots.size()) return productSlots[index].Get();
    Engine::Log::Warn("{}: no slot {} for another product (callers ask CanPushProduct first)",
                      gameObject()->name(), index);
    // A null result makes the position and rotation getters fall back to the container's own
    // transform.
    return productSlots.empty() ? nullptr : productSlots.back().Get();
}

Engine::Vector3 FixedPositionProductContainer::GetGenerateWorldPosition() const {
    Engine::Transform* slot = NextSlot();
    return slot ? slot->position() : transform()->position();
}

Engine::Vector3 FixedPositionProductContainer::GetGenerateWorldRotation() const {
    Engine::Transform* slot = NextSlot();
    return slot ? slot->eulerAngles() : transform()->eulerAngles();
}

void FixedPositionProductContainer::SetMaxCapcity(int capcity) {
    capacity = capcity;
    // Remembered so that a later Load does not replace this capacity with the slot count.
    isSettedCapacity = true;
    UpdateDisplay();
}

int FixedPositionProductContainer::RestorableCount(int savedCount, const std::string& key) const {
    int count = ProductContainer::RestorableCount(savedCount, key);
    int slots = static_cast<int>(productSlots.size());
    // Compared with the slots, not the capacity: 7 saved with 5 slots gives 5 and logs 2 dropped,
    // even when the capacity is 3.
    if (count > slots) {
        Engine::Log::Warn("{}: stored {} = {} is more than its {} slots; restoring {} ({} dropped)",
                          gameObject()->name(), key, count, slots, slots, count - slots);
        return slots;
    }
    return count;
}

void FixedPositionProductContainer::Load() {
    ProductContainer::Load();
    if (!isSettedCapacity) capacity = static_cast<int>(productSlots.size());
    // A repeated Load keeps the display it already has instead of spawning a second one.
    if (uiRequirementTemplate && !currentDisplay)
        if (IFollowerLayer* hud = IFollowerLayer::Current())
            currentDisplay = hud->SpawnControlPositionUI<RequirementUI>(uiRequirementTemplate,
                                                                        requirementFollowTarget.Get());
    UpdateDisplay();
}

void FixedPositionProductContainer::Save() {
    ProductContainer::Save();
    UpdateDisplay();
}

void FixedPositionProductContainer::UpdateDisplay() {
    if (RequirementUI* display = currentDisplay.Get()) display->UpdateOrder(GetCurrentOrder());
}

void FixedPositionProductContainer::OnPlayerEnter() {
    if (RequirementUI* display = currentDisplay.Get()) display->ScaleUp();
}

void FixedPositionProductContainer::OnPlayerExit() {
    if (RequirementUI* display = currentDisplay.Get()) display->ScaleDown();
}

ProductRequirement FixedPositionProductContainer::GetCurrentOrder() const {
    return ProductRequirement(productData, ProductCount(), MaxSlotCount());
}

void FixedPositionProductContainer::GetPositions() {
    // Emptied first, so running this again replaces the list instead of doubling it.
    productSlots.clear();
    for (Engine::Transform* slot :
         NuxExtension::TransformExtensions::FindObjectsWithTag(transform(), "ProductSlot"))
        productSlots.emplace_back(slot);
}
