#pragma once
// What the shelves and the cashier desk need of a customer: walking to a place, the 0.1 s
// interaction check, the carrier holding its goods, and going home with its packed box. The
// customer bot implements it; stations keep customers as CustomerRef so a customer whose object
// was destroyed reads as gone.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace Engine {
class Transform;
}
class PackagingBox;
class StackCollector;

class ICustomer {
public:
    // Receives the customer's cash point, from where the paid money flies to the desk's heap.
    using CashCallback = std::function<void(Engine::Transform* cashPosition)>;

    virtual ~ICustomer() = default;
    // Walk to `destination` and follow it while it moves; none means stay in place.
    virtual void SetDestination(Engine::Transform* destination) = 0;
    // True at most every 0.1 s, and only while the customer stands at its target; reading it
    // consumes the tick.
    virtual bool CanInteraction() = 0;
    // The carrier holding the customer's goods.
    virtual StackCollector* Collector() = 0;
    // The desk packed the box: take it into the hands, then call `callback` with the cash point.
    virtual void GoHome(PackagingBox* box, CashCallback callback) = 0;
};

// A customer held across frames: compared by object identity, empty once its object is destroyed.
// Implementations of ICustomer are behaviours.
class CustomerRef {
public:
    CustomerRef() = default;
    CustomerRef(ICustomer* customer)
        : customer(customer), object(dynamic_cast<Engine::Behaviour*>(customer)) {}

    ICustomer* Get() const { return object ? customer : nullptr; }
    ICustomer* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Is(const ICustomer* other) const { return other && Get() == other; }

private:
    ICustomer* customer = nullptr;
    Engine::Ref<Engine::Behaviour> object;
};
