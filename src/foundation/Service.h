#pragma once
#include "platform/core/Behaviour.h"

// Base of the managers of a map scene. Each registers itself with the ServiceLocator when it is
// created and is looked up by its concrete class.
class Service : public Engine::Behaviour {
public:
    // Subclasses that override it call this first.
    void Awake() override;

protected:
    Service() = default;
};
