#pragma once
// The ATM: standing at it fills a ring for timeWaitShowAds seconds, then a rewarded advert
// ("get_money") plays and, if it was watched to the end, the player receives coins that grow
// with lifetime earnings (10, plus 15 per 90 coins earned beyond 30, at most 340). Stepping off
// before the ring is full cancels the offer; one entry gives at most one reward.
#include "characters/Player.h"
#include "characters/PlayerTriggers.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "ui/world/TransformFollowerUI.h"

class Atm : public Engine::Behaviour, public IPlayerEnterTrigger, public IPlayerExitTrigger {
public:
    static constexpr const char* kPlacement = "get_money";

    // Authored.
    float timeWaitShowAds = 2.0f;
    Engine::Ref<Engine::Transform> popupFollowPosition;
    const Engine::Template* popupTemplate = nullptr;  // an AtmProgressUI template
    Engine::Ref<Engine::Transform> moneySpawnPosition;
    Engine::AudioClipPtr getMoneyAudio;

    // The reward for a lifetime total of `usedCoin` coins earned.
    static int GetCoinByUsedCoin(int usedCoin);

    AtmProgressUI* CurrentPopup() const { return currentPopup.Get(); }
    int MoneyReward() const { return moneyReward; }

    void OnPlayerEnter(Player* player) override;
    void OnPlayerExit(Player* player) override;
    void OnDestroy() override;

private:
    void OnRingFull();
    void PayOut();
    void Dismiss();

    Engine::Ref<AtmProgressUI> currentPopup;
    int moneyReward = 0;
    Engine::Ref<Player> stayingPlayer;
};
