#pragma once
// Turns materials into goods. Whenever every input container holds a product and the output has
// room, a cycle starts: one product of each input flies into the machine's mouth, the machine runs
// for timeManufacture seconds of game time (counted from the start, not from the landing), then a
// product of the output's kind appears at outputPosition and jumps into the output container while
// the materials shrink away. Upgraders set the speed and capacity levels from authored lists.
//
// A running cycle is not saved: its materials were already taken (and saved as gone) when it
// started, so a cycle cut short by quitting is lost.
#include <vector>

#include "characters/Product.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "stations/ManufacturingMachineAnimationController.h"
#include "stations/ProductContainer.h"

class ManufacturingMachine : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Transform> inputPosition;                // the mouth, where materials fly to
    Engine::Ref<Engine::Transform> outputPosition;               // where a finished product appears
    std::vector<Engine::Ref<ProductContainer>> inputContainers;  // at least one
    Engine::Ref<ProductContainer> outputContainer;               // its kind is the machine's product
    Engine::Ref<ManufacturingMachineAnimationController> animationController;
    std::vector<float> manuTimes;  // seconds per speed level, level 0 first
    std::vector<int> capacities;   // container capacity per capacity level, level 0 first
    float timeManufacture = 1.0f;  // seconds one cycle takes

    // Set by the cycle.
    float timeManufactureRemaining = 0.0f;
    bool isManufacturing = false;

    // Speed level from the machine speed upgrader (0 = not upgraded); a level past the list uses
    // its last time. A running cycle keeps its remaining time.
    void SetManuSpeedLevel(int level);
    // Capacity level from the capacity upgrader: every input, then the output, gets the capacity.
    void SetCapacityLevel(int level);

    // Every input holds a product, the output has room and no cycle runs.
    bool CanManufacture() const;
    // The materials of the running cycle (for tests and diagnostics).
    int MaterialCount() const { return static_cast<int>(materials.size()); }

    void Update() override { CheckToManufacture(); }

    static constexpr float kMaterialJumpTime = 0.3f;
    static constexpr float kMaterialJumpForce = 5.0f;
    static constexpr float kMaterialShrinkTime = 0.5f;

private:
    void CheckToManufacture();
    void StartManufacture(float time);
    void FinishManufacture();

    std::vector<Engine::Ref<Product>> materials;
};
