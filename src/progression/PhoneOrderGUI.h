#pragma once
// The phone order screen ("GUI/PhoneOrderGUI"): the car's order with a row per line, the coins
// the whole order pays, a close button and two collect buttons that work only once every line is
// complete. Collect raises OnCollect(1); the multiple collect plays a rewarded advert
// ("phone_call_multiple") and raises OnCollect(3) only when it was watched to the end (at once
// with no ad manager). The screen follows every delivery through the car customer's
// OnUpdateRequirements.
#include <any>
#include <functional>
#include <vector>

#include "characters/ProductRequirement.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "progression/UIMultiRequirement.h"
#include "ui/framework/BaseGUI.h"

class PhoneOrderGUI : public BaseGUI {
public:
    static constexpr const char* kMultiplePlacement = "phone_call_multiple";

    // Authored.
    Engine::Ref<Engine::UI::Button> closeButton, collectButton, multipleCollectButton;
    Engine::Ref<Engine::UI::Text> rewardCoinText;
    Engine::Ref<Engine::Transform> rootRequirements;
    const Engine::Template* requirementItemTemplate = nullptr;  // a RequirementItem template
    Engine::Ref<Engine::UI::ContentSizeFitter> contentSizeFitter;

    // The car customer leaves with this reward multiplier.
    static inline Engine::Event<float> OnCollect;

    void SetUp() override;
    void OnDestroy() override;
    // initParams[0]: the order (ProductRequirementList).
    void Open(std::vector<std::any> initParams = {}, std::function<void()> finish = {}) override;
    void UpdateList(const ProductRequirementList& order);

    const std::vector<Engine::Ref<RequirementItem>>& Rows() const { return spawnedItems; }

private:
    void OnClose();
    void OnCollectPressed();
    void OnMultipleCollectPressed();

    std::vector<Engine::Ref<RequirementItem>> spawnedItems;
};
