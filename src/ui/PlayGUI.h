#pragma once
// The head-up display of a map: the joystick, the buttons that open the other screens, the car
// button and the layer world-following labels are spawned under. A map service.
#include <string>
#include <vector>

#include "characters/ControlPositionJoyStick.h"
#include "characters/EmojiBubble.h"
#include "foundation/Service.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "progression/CarCustomer.h"
#include "ui/InterAdsWaiter.h"
#include "ui/world/LabelLayout.h"
#include "ui/world/TransformFollowerUI.h"

enum class ControlJoyStickType { Fixed = 0, Dynamic = 1 };

// It is the follower layer (TransformFollowerUI.h) and so the characters' bubble layer too
// (EmojiBubble.h): labels, emoji and order bubbles spawn on it.
class PlayGUI : public Service, public IFollowerLayer {
public:
    Engine::Ref<ControlPositionJoyStick> joystickController;
    std::vector<Engine::Ref<Engine::UI::Joystick>> joysticks;  // indexed by ControlJoyStickType
    Engine::Ref<Engine::UI::Canvas> mainCavas;
    Engine::Ref<Engine::UI::RectTransform> worldFollowerParent;
    ControlJoyStickType defaultJoystick = ControlJoyStickType::Dynamic;
    Engine::Ref<Engine::UI::Button> SettingButton, UpgradeButton, ShopButton, CarButton, martIncomeButton;
    Engine::Ref<Engine::UI::Button> BuffPlayerSpeedButton, BuffShelverSpeedbutton, BuffCustomerSpeedButton,
        X2CoinEarnfor5MinButton, AdsToCoinsButton;
    std::vector<Engine::Ref<Engine::UI::Image>> joystickImages;
    Engine::Ref<InterAdsWaiter> adsWaiter;
    Engine::Ref<Engine::UI::Text> carStayingTimeText;
    // The line of guidance under the coin bar, and its text.
    Engine::Ref<Engine::GameObject> guidePanel;
    Engine::Ref<Engine::UI::Text> guideText;

    // Raised by the car button; the car customer opens its order popup on it.
    static inline Engine::Event<>& OnShowCarOrderEvent = CarCustomer::OnShowCarOrderEvent;

    void SetJoyStick(ControlJoyStickType type);
    void SetFixed();
    void SetDynamic();
    // Debug hook: 10000 coins in the current map.
    void AddCoin();
    // Shows or hides the joystick's drawing by the visibility setting; it keeps working hidden.
    void OnJoyStickChange();
    // The car's remaining wait, whole seconds as "mm:ss".
    void OnStayingTimeReduce(float seconds);

    // A world position as an anchored position inside `UIElementParent`, through the map camera.
    Engine::Vector2 GetAnchorPos(Engine::UI::RectTransform* UIElementParent,
                                 Engine::Vector3 worldPosition) const override;
    Engine::UI::RectTransform* FollowerParent() const override { return worldFollowerParent.Get(); }
    void ShowGuideText(const void* owner, std::string_view text) override;
    void HideGuideText(const void* owner) override;
    const void* GuideOwner() const { return guideOwner; }
    // A follower label from the pool, placed on the follower layer and following `target`.
    TransformFollowerUI* SpawnControlPositionUI(const Engine::Template* tmpl,
                                                Engine::Transform* target) override;
    template <typename T>
    T* SpawnControlPositionUI(const Engine::Template* tmpl, Engine::Transform* target) {
        return dynamic_cast<T*>(SpawnControlPositionUI(tmpl, target));
    }

    void Awake() override;
    void OnDestroy() override;
    // Places the follower layer's labels on their targets, then out of each other's way and the
    // HUD's (LabelLayout). Runs each frame after every LateUpdate.
    void LayOutFollowers();

private:
    // A screen button works, and shows, only when its screen exists.
    void WireScreenButton(Engine::UI::Button* button, const std::string& screen, bool refuseDuringCountdown);
    bool CountdownRuns() const;
    void OnCarComeIn();
    void OnCarLeave();
    void OnCarButton();

    int layoutHook = 0;
    const void* guideOwner = nullptr;
    std::vector<TransformFollowerUI*> followers;
    std::vector<LabelLayout::Label> labels;
    std::vector<LabelLayout::Box> blockers;
};
