#pragma once
// The machine's working animation: one trigger when a material lands in the mouth, another when
// the cycle ends. Lives on the machine's animated body, next to its Animator.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class ManufacturingMachineAnimationController : public Engine::Behaviour {
public:
    static constexpr const char* StartManufacture = "StartManufacture";
    static constexpr const char* StopManufacture = "StopManufacture";

    // Takes the animator of the same object and hashes both trigger names.
    void Awake() override;

    // Virtual so a test can count the calls.
    virtual void StartManufacturing();
    virtual void StopManufacturing();

    // Found at creation.
    Engine::Ref<Engine::Animator> animator;

protected:
    int startManufactureKeyHash = 0;
    int stopManufactureKeyHash = 0;
};
