/*
 * Hands out a shelf's waiting places in order and takes them back, keeping one holder per place.
 */
#include "stations/StoreShelf.h"

#include "foundation/TransformExtension.h"

Engine::Transform* StoreShelf::Enqueue(ICustomer* customer) {
    // The places are copied once, so later changes to queuePositions alter QueueCount but not the
    // places handed out.
    if (!slotsBuilt) {
        slotsBuilt = true;
        customerSlots.clear();
        for (auto& position : queuePositions) customerSlots.push_back({position, {}});
    }
    for (CustomerSlot& slot : customerSlots) {
        // A place whose customer object is gone also counts as free.
        if (!slot.CurrentCustomer) {
            slot.CurrentCustomer = CustomerRef(customer);
            return slot.Position.Get();
        }
    }
    return customerSlots.empty() ? nullptr : customerSlots.back().Position.Get();
}

void StoreShelf::Dequeue(ICustomer* customer) {
    for (CustomerSlot& slot : customerSlots)
        if (slot.CurrentCustomer.Is(customer)) slot.CurrentCustomer = {};
}

void StoreShelf::GetPositions() {
    queuePositions.clear();
    for (Engine::Transform* t : NuxExtension::TransformExtensions::FindObjectsWithTag(transform(), kSlotTag))
        queuePositions.emplace_back(t);
}
