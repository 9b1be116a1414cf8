#pragma once
// An upgrader of a machine's slots. What a slot upgrade would do is not settled, so its level
// operation does nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "stations/ManufacturingMachine.h"

class ManufacturingMachineSlotUpgrader : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<ManufacturingMachine> machine;

    void SetUpgradeLevel(int level) {}
};
