/*
 * Runs a delivery as a chain of callbacks: Update starts the trip, the car's arrival starts the
 * filling coroutine, and the end of filling sends the car off. The isTransporting flag is held
 * from the start until the car has left, which keeps a second trip from starting. Without a car
 * the same steps run directly.
 */
#include "stations/TransitCar.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

void TransitCar::Start() {
    if (ProductContainer* c = container.Get()) c->SetMaxCapcity(kCapacity);
    // The first delivery may start at once.
    timeLeave = Engine::Time::timeAsDouble() - delayTransportTime;
    if (Car* c = car.Get()) c->Hide();
}

void TransitCar::Update() {
    if (isTransporting) return;
    ProductContainer* c = container.Get();
    if (!c || c->ProductCount() > 0) return;
    if (Engine::Time::timeAsDouble() - timeLeave > delayTransportTime) TransportProduct();
}

void TransitCar::TransportProduct() {
    if (isTransporting) return;
    Engine::Log::Debug("Transit");
    isTransporting = true;
    // The callbacks hold a Ref rather than `this`, because the supplier may be destroyed while the
    // car is driving.
    Engine::Ref<TransitCar> self(this);
    if (Car* c = car.Get())
        c->Come(false, [self] {
            if (TransitCar* t = self.Get()) t->OnArrived();
        });
    else
        OnArrived();
}

void TransitCar::OnArrived() {
    Engine::Ref<TransitCar> self(this);
    FillContainer([self] {
        TransitCar* t = self.Get();
        if (!t) return;
        ++t->deliveries;
        auto gone = [self] {
            if (TransitCar* tc = self.Get()) {
                // The delay counts from the departure, not from the start of the trip.
                tc->timeLeave = Engine::Time::timeAsDouble();
                tc->isTransporting = false;
            }
        };
        if (Car* c = t->car.Get())
            c->Leave(gone);
        else
            gone();
    });
}

void TransitCar::FillContainer(std::function<void()> finish) {
    StartCoroutine(Fill(Engine::Ref<TransitCar>(this), std::move(finish)));
}

Engine::Routine TransitCar::Fill(Engine::Ref<TransitCar> self, std::function<void()> finish) {
    // The supplier and container are looked up again after each wait, since either may vanish
    // meanwhile. A lost container ends the loop but still calls finish, so the car leaves.
    while (TransitCar* t = self.Get()) {
        ProductContainer* c = t->container.Get();
        if (!c || !c->CanPushProduct()) break;
        c->GenerateObject(t->spawnPosition.Get());
        co_await Engine::WaitForSeconds{0.1f};
    }
    if (self && finish) finish();
}
