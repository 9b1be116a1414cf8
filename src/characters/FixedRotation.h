#pragma once
// Pins an object's world rotation whatever its parent does (a label on a turning character).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class FixedRotation : public Engine::Behaviour {
public:
    // Authored: Euler angles in degrees.
    Engine::Vector3 worldRotation;

    void Update() override;
};
