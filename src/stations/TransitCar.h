#pragma once
// An automatic supplier: whenever its container is empty and delayTransportTime has passed since
// the car last left, a car drives up, fills the container (eight places) a product every 0.1 s
// and drives away. A container that still holds anything keeps the car away.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "stations/Car.h"
#include "stations/ProductContainer.h"

class TransitCar : public Engine::Behaviour {
public:
    static constexpr int kCapacity = 8;

    // Authored.
    float delayTransportTime = 10.0f;
    Engine::Ref<Car> car;
    Engine::Ref<ProductContainer> container;
    Engine::Ref<Engine::Transform> spawnPosition;

    bool IsTransporting() const { return isTransporting; }
    int Deliveries() const { return deliveries; }

    void TransportProduct();
    void FillContainer(std::function<void()> finish);

    void Start() override;
    void Update() override;

private:
    static Engine::Routine Fill(Engine::Ref<TransitCar> self, std::function<void()> finish);
    void OnArrived();

    bool isTransporting = false;
    double timeLeave = 0;
    int deliveries = 0;
};
