#pragma once
// A container with authored slots. It holds at most the smaller of its capacity and its slot
// count (MaxSlotCount); the capacity is the slot count unless given from outside (machine
// upgrades, the delivery car) before or after it loads.
#include <vector>

#include "characters/ProductRequirement.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "stations/ProductContainer.h"
#include "ui/world/TransformFollowerUI.h"

class FixedPositionProductContainer : public ProductContainer {
public:
    // Authored.
    std::vector<Engine::Ref<Engine::Transform>> productSlots;  // in filling order (see GetPositions)
    const Engine::Template* uiRequirementTemplate = nullptr;   // the fill display; may be absent
    Engine::Ref<Engine::Transform> requirementFollowTarget;    // the point the display follows

    int capacity = 0;
    bool isSettedCapacity = false;

    Engine::Vector3 GetGenerateWorldPosition() const override;
    Engine::Vector3 GetGenerateWorldRotation() const override;
    bool CanPushProduct() const override { return ProductCount() < MaxSlotCount(); }
    // A capacity from outside; Load keeps it.
    void SetMaxCapcity(int capcity) override;

    // The base Load, then the capacity becomes the slot count unless it was given; then the
    // fill display comes up.
    void Load() override;
    // The base Save, then the display shows the new count.
    void Save() override;
    // The fill display, once loaded with a template.
    RequirementUI* CurrentDisplay() const { return currentDisplay.Get(); }

    // What the fill display shows: this kind, the count over MaxSlotCount.
    ProductRequirement GetCurrentOrder() const;

    // Its own enter handler, which does not record the time: taking from the player is never held
    // back after the player enters. Enter and exit pop the display in and out.
    void OnPlayerEnter() override;
    void OnPlayerExit() override;

    // Authoring: every descendant tagged "ProductSlot", depth first, becomes a slot.
    void GetPositions();

    int MaxSlotCount() const;

protected:
    // No more than there are slots: a larger saved count comes from a damaged or edited store.
    int RestorableCount(int savedCount, const std::string& key) const override;

private:
    void UpdateDisplay();
    Engine::Ref<RequirementUI> currentDisplay;

    // The slot for the next product; the last slot (logged) when a caller overfilled the container.
    Engine::Transform* NextSlot() const;
};
