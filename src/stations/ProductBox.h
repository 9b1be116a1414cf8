#pragma once
// A product container paired with a car's position; nothing else refers to it and it does nothing
// at its first frame or per frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "stations/ProductContainer.h"

class ProductBox : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<ProductContainer> container;
    Engine::Ref<Engine::Transform> carPosition;
};
