/*
 * Drives the production cycle from Update: an idle machine tests its containers every frame and
 * starts when it can, a busy one counts its time down and finishes. The isManufacturing flag
 * separates the two states and bars a second start. The materials list links them: starting fills
 * it with the products taken, finishing shrinks those away and empties it.
 */
#include "stations/ManufacturingMachine.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// The entry of a level list for `level`: past the end, the last one.
template <typename T>
const T* LevelEntry(const std::vector<T>& list, int level) {
    // Must come first, since size() - 1 on an empty list would wrap around. Otherwise the index is
    // clamped at both ends: with 3 entries, level -1 reads index 0 and level 7 reads index 2.
    if (list.empty()) return nullptr;
    size_t index = static_cast<size_t>(std::max(level, 0));
    return &list[std::min(index, list.size() - 1)];
}
}  // namespace

bool ManufacturingMachine::CanManufacture() const {
    // Without the empty test, the loop below would find nothing missing and a machine with no
    // inputs would make goods from nothing.
    if (isManufacturing || inputContainers.empty()) return false;
    for (const auto& input : inputContainers)
        if (!input || !input->CanPopObject()) return false;
    return outputContainer && outputContainer->CanPushProduct();
}

void ManufacturingMachine::CheckToManufacture() {
    if (CanManufacture()) {
        StartManufacture(timeManufacture);
        // The starting frame is not charged to the cycle; the countdown begins with the next
        // Update.
        return;
    }
    if (!isManufacturing) return;
    timeManufactureRemaining -= Engine::Time::deltaTime();
    // Strictly below zero: a cycle of 1 s at 0.25 s a frame reaches 0 on the fourth countdown and
    // finishes on the fifth.
    if (timeManufactureRemaining < 0) FinishManufacture();
}

void ManufacturingMachine::StartManufacture(float time) {
    isManufacturing = true;
    timeManufactureRemaining = time;
    Engine::Vector3 mouth = inputPosition ? inputPosition->position() : transform()->position();
    // The landing callback holds this reference and not the machine, so a controller destroyed
    // during the flight is skipped.
    Engine::Ref<ManufacturingMachineAnimationController> animation = animationController;
    for (auto& input : inputContainers) {
        // No null test on the input: CanManufacture has just found every one present.
        Product* material = input->PopLastObject();
        if (!material) continue;
        materials.emplace_back(material);
        // Each landing material starts the animation, so several inputs fire it several times.
        material->Jump(mouth, kMaterialJumpTime, kMaterialJumpForce, [animation] {
            if (auto* a = animation.Get()) a->StartManufacturing();
        });
    }
}

void ManufacturingMachine::FinishManufacture() {
    isManufacturing = false;
    // Pushed whatever the output holds now: its room was tested when the cycle started.
    if (outputContainer) outputContainer->GenerateObject(outputPosition.Get());
    for (auto& material : materials)
        if (Product* p = material.Get()) p->ScaleDownAndRecyle(kMaterialShrinkTime);
    materials.clear();
    if (auto* a = animationController.Get()) a->StopManufacturing();
}

void ManufacturingMachine::SetManuSpeedLevel(int level) {
    const float* time = LevelEntry(manuTimes, level);
    if (!time) {
        Engine::Log::Error("{}: no manufacturing times authored; speed level {} ignored",
                           gameObject()->name(), level);
        return;
    }
    timeManufacture = *time;
}

void ManufacturingMachine::SetCapacityLevel(int level) {
    const int* capacity = LevelEntry(capacities, level);
    if (!capacity) {
        Engine::Log::Error("{}: no capacities authored; capacity level {} ignored", gameObject()->name(),
                           level);
        return;
    }
    for (auto& input : inputContainers)
        if (input) input->SetMaxCapcity(*capacity);
    if (outputContainer) outputContainer->SetMaxCapcity(*capacity);
}
