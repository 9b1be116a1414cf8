#pragma once
// A patch of floor with a price. While the player stands on it the zone draws a tenth of the
// price from the purse per interaction tick (after a half-second grace per entry), one flying
// coin per payment; once paid it shrinks away and raises OnBought, which unlocks the zones that
// list it as a condition. What is still owed is saved after every payment.
#include <string>
#include <vector>

#include "characters/PlayerTriggers.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "progression/tutorial/TutorialFocus.h"
#include "state/SavableObject.h"
#include "ui/world/TransformFollowerUI.h"

class BuyZone : public SavableObject,
                public IPlayerStayTrigger,
                public IPlayerEnterTrigger,
                public IPlayerExitTrigger {
public:
    static constexpr float kEnterGrace = 0.5f;  // seconds after each entry before paying starts
    static constexpr float kScaleTime = 0.5f;   // the shrink when bought, the grow when unlocked
    static constexpr float kCoinJumpTime = 0.3f;
    static constexpr float kCoinJumpForce = 5.0f;

    // Authored.
    bool defaultUnlocked = true;
    int originalPrice = 0;
    Engine::AudioClipPtr buyAudio;
    std::vector<Engine::Ref<BuyZone>> unlockConditionZone;
    Engine::Ref<Engine::Transform> coinInput;
    const Engine::Template* moneyTemplate = nullptr;               // a MovingObject template
    Engine::Ref<Engine::Transform> requirementFollowTarget;        // where the price label floats
    const Engine::Template* requirementDisplayTemplate = nullptr;  // a RequirementUI template
    Engine::Ref<TutorialFocus> tutorial;  // first-time guidance while open; may be absent

    // Raised once, when the zone is bought, after it starts shrinking.
    Engine::Event<> OnBought;

    bool IsBought() const { return isBought; }
    int CoinToBuy() const { return remainCoinToBuy; }
    // Also writes the price label's text.
    void SetCoinToBuy(int value);
    // The price label, while the zone is open and unpaid.
    RequirementUI* CurrentDisplay() const { return currentDisplay.Get(); }

    void Start() override;
    void Load();
    void Save();

    void OnPlayerEnter(Player* player) override;
    void OnPlayerStay(Player* player) override;
    void OnPlayerExit(Player* player) override;

    // Subscribed to every condition zone's OnBought.
    void CheckToUnlock();

    // Keys under this zone's identity.
    std::string UnlockKey();
    std::string RemainKey();

protected:
    // The moment of purchase.
    virtual void FirstBuy();
    // A purchase restored at load.
    virtual void Buy();
    // Loaded as not yet available.
    virtual void Lock();

    // One slice of the price from the purse; false when nothing was paid.
    bool CalculateCoin();
    void UnLock();

    bool isBought = false;
    int remainCoinToBuy = 0;
    Engine::Ref<RequirementUI> currentDisplay;
    float timePlayerEnter = 0.0f;
    Engine::Tween scaleTween;
};
