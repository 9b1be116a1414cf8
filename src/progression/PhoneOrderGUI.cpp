/*
 * Shows a phone order and reports how the player collects it. Open takes the order from its
 * parameters and draws it, and later deliveries arrive through the car customer's static event,
 * which calls UpdateList again. The collect buttons raise the static OnCollect with a multiplier
 * and then close the screen.
 */
#include "progression/PhoneOrderGUI.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/LayoutUtility.h"
#include "progression/CarCustomer.h"
#include "services/AdManager.h"

void PhoneOrderGUI::SetUp() {
    CarCustomer::OnUpdateRequirements.Add(this, &PhoneOrderGUI::UpdateList);
    if (auto* b = closeButton.Get()) b->onClick.Add(this, &PhoneOrderGUI::OnClose);
    if (auto* b = collectButton.Get()) b->onClick.Add(this, &PhoneOrderGUI::OnCollectPressed);
    if (auto* b = multipleCollectButton.Get()) b->onClick.Add(this, &PhoneOrderGUI::OnMultipleCollectPressed);
}

void PhoneOrderGUI::OnDestroy() {
    // The event is static and outlives the screen, so a listener left behind would be called on a
    // destroyed object.
    CarCustomer::OnUpdateRequirements.Remove(this, &PhoneOrderGUI::UpdateList);
}

void PhoneOrderGUI::Open(std::vector<std::any> initParams, std::function<void()> finish) {
    // Passed as a copy, not moved, because the order is read from initParams below.
    BaseGUI::Open(initParams, std::move(finish));
    ProductRequirementList order;
    // The pointer form of any_cast gives null for another type instead of throwing, so the order
    // then stays empty.
    if (!initParams.empty())
        if (const auto* given = std::any_cast<ProductRequirementList>(&initParams[0])) order = *given;
    UpdateList(order);
    if (auto* text = rewardCoinText.Get())
        text->SetText(
            std::to_string(CarCustomer::RewardFor(ProductRequirementHelper::GetTotalPrice(order), 1.0f)));
    // The list's height follows its rows at once.
    Engine::UI::LayoutRebuilder::MarkDirty();
}

void PhoneOrderGUI::UpdateList(const ProductRequirementList& order) {
    RequirementRows::Update(spawnedItems, requirementItemTemplate, rootRequirements.Get(), order);
    // Checked on each update, so the buttons open with the delivery that completes the order.
    const bool complete = ProductRequirementHelper::IsMeetRequirements(order);
    if (auto* b = collectButton.Get()) b->SetInteractable(complete);
    if (auto* b = multipleCollectButton.Get()) b->SetInteractable(complete);
    Engine::UI::LayoutRebuilder::MarkDirty();
}

void PhoneOrderGUI::OnClose() {
    Close();
}

void PhoneOrderGUI::OnCollectPressed() {
    OnCollect.Invoke(1.0f);
    Close();
}

void PhoneOrderGUI::OnMultipleCollectPressed() {
    API::Ads::AdManager* ads = API::Ads::AdManager::Ins();
    if (!ads) {
        OnCollect.Invoke(3.0f);
        Close();
        return;
    }
    Engine::Ref<PhoneOrderGUI> self(this);
    ads->ShowRewardedVideo(kMultiplePlacement, [self](bool success) {
        if (!success) return;
        // The event is static, so the reward is still raised if the screen was destroyed during
        // the advert; only closing needs the screen.
        OnCollect.Invoke(3.0f);
        if (PhoneOrderGUI* gui = self.Get()) gui->Close();
    });
}
