/*
 * Turns start and stop calls into Animator triggers, using hashes that Awake computes once, so
 * Awake has to run before either call.
 */
#include "stations/ManufacturingMachineAnimationController.h"

#include "platform/core/GameObject.h"

void ManufacturingMachineAnimationController::Awake() {
    animator = gameObject()->GetComponent<Engine::Animator>();
    startManufactureKeyHash = Engine::Animator::StringToHash(StartManufacture);
    stopManufactureKeyHash = Engine::Animator::StringToHash(StopManufacture);
}

void ManufacturingMachineAnimationController::StartManufacturing() {
    // With no Animator on the object, or once it is destroyed, the call does nothing.
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(startManufactureKeyHash);
}

void ManufacturingMachineAnimationController::StopManufacturing() {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(stopManufactureKeyHash);
}
