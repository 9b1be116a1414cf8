#pragma once
// Where customers buy: one product container, filled by the player and shelving workers with one
// kind, and a row of waiting places in front of it. A customer who wants the kind is given the
// first free place; when all are taken it is sent to the last place without holding it, so extra
// customers crowd there. The number of places is also how many customers may want the shelf at
// once (the customer manager reads QueueCount).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "stations/ICustomer.h"
#include "stations/ProductContainer.h"

// One waiting place and who holds it.
struct CustomerSlot {
    Engine::Ref<Engine::Transform> Position;
    CustomerRef CurrentCustomer;  // empty when free (or when its customer's object is gone)
};

class StoreShelf : public Engine::Behaviour {
public:
    // Authored.
    std::vector<Engine::Ref<Engine::Transform>> queuePositions;  // first place first (see GetPositions)
    Engine::Ref<ProductContainer> container;                     // its kind is what the shelf sells

    int QueueCount() const { return static_cast<int>(queuePositions.size()); }
    ProductContainer* Container() const { return container.Get(); }

    // A waiting place for the customer: the first free one, recorded as the customer's; with none
    // free, the last place, recorded for nobody. Null only for a shelf without places.
    Engine::Transform* Enqueue(ICustomer* customer);
    // Frees every place this customer holds; a customer crowding at the last place frees nothing.
    void Dequeue(ICustomer* customer);

    // Authoring: every descendant tagged "SlotCustomer", depth first, becomes a waiting place.
    void GetPositions();

    // Built at the first Enqueue.
    const std::vector<CustomerSlot>& CustomerSlots() const { return customerSlots; }

    static constexpr const char* kSlotTag = "SlotCustomer";

private:
    std::vector<CustomerSlot> customerSlots;
    bool slotsBuilt = false;
};
