/*
 * Runs one purchasable zone from its saved state to the purchase. Load reads the unlock flag and
 * the remaining price and chooses between locked, open and already bought. While the zone is open,
 * OnPlayerStay asks CalculateCoin for one payment at a time and calls FirstBuy when nothing is
 * left; OnBought then makes dependent zones recheck their conditions in CheckToUnlock. These steps
 * share isBought and remainCoinToBuy, and the saved remaining price alone tells a later Load that
 * the zone was bought.
 */
#include "progression/BuyZone.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "characters/MovingObject.h"
#include "characters/Player.h"
#include "foundation/PoolObjects.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoredRange.h"
#include "platform/tween/TransformTweens.h"
#include "services/LogEventManager.h"
#include "state/DataKeys.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/SaveStoreExtension.h"

using namespace Engine;
using namespace Engine::Tweening;

std::string BuyZone::UnlockKey() {
    DataIdentifier* id = Identifier();
    return std::string(DataKeys::IS_BUY_ZONE_UNLOCKED) + (id ? id->UniqueID : std::string());
}

std::string BuyZone::RemainKey() {
    DataIdentifier* id = Identifier();
    return std::string(DataKeys::BUY_ZONE_REMAINNING_PRICE_COUNT) + (id ? id->UniqueID : std::string());
}

void BuyZone::SetCoinToBuy(int value) {
    remainCoinToBuy = value;
    if (RequirementUI* label = currentDisplay.Get()) label->SetText(std::to_string(value));
}

void BuyZone::Start() {
    Load();
    // Load deactivates a locked zone's object, so the unlock comes from the condition zones'
    // events and not from the player standing here.
    for (Ref<BuyZone>& zone : unlockConditionZone)
        if (BuyZone* z = zone.Get()) z->OnBought.Add(this, &BuyZone::CheckToUnlock);
}

void BuyZone::Load() {
    if (!SaveStoreExtension::GetBool(UnlockKey(), defaultUnlocked)) {
        Lock();
        return;
    }
    // A zone never owes more than its price, nor less than nothing.
    Engine::StoredRange::ClampInt(RemainKey(), 0, std::max(0, originalPrice));
    int remaining = PlayerPrefs::GetInt(RemainKey(), originalPrice);
    // A zone priced 0 gets a remaining price of 0 and so loads as bought.
    isBought = remaining <= 0;
    if (remaining > 0) {
        // Load is public and may run again: a label already shown is kept.
        if (!currentDisplay)
            if (IFollowerLayer* hud = IFollowerLayer::Current(); hud && requirementDisplayTemplate)
                currentDisplay = hud->SpawnControlPositionUI<RequirementUI>(requirementDisplayTemplate,
                                                                            requirementFollowTarget.Get());
        if (TutorialFocus* t = tutorial.Get()) t->CheckToShow();
        SetCoinToBuy(remaining);
        return;
    }
    Buy();
}

void BuyZone::Save() {
    PlayerPrefs::SetInt(RemainKey(), remainCoinToBuy);
}

void BuyZone::OnPlayerEnter(Player*) {
    // Restarted on each entry, so a player who crosses the zone in less than the grace time pays
    // nothing.
    timePlayerEnter = Time::time();
    if (RequirementUI* label = currentDisplay.Get()) label->ScaleUp();
}

void BuyZone::OnPlayerExit(Player*) {
    if (RequirementUI* label = currentDisplay.Get()) label->ScaleDown();
}

void BuyZone::OnPlayerStay(Player* player) {
    if (!gameObject()->activeInHierarchy() || isBought) return;
    if (Time::time() < timePlayerEnter + kEnterGrace) return;
    if (!CalculateCoin()) return;
    if (GameManager* gm = GameManager::Ins()) gm->Vibrate();

    PoolObjects* pool = PoolObjects::Ins();
    if (pool && moneyTemplate && player) {
        Vector3 from = player->transform()->position() + Vector3{0, 1, 0};
        if (auto* coin = pool->SpawnObject<MovingObject>(moneyTemplate, from, nullptr)) {
            Vector3 to = coinInput ? coinInput->position() : transform()->position();
            // The jump outlasts this call, so the callback reaches the coin through a Ref and not
            // a raw pointer.
            Ref<MovingObject> flying(coin);
            coin->Jump(to, kCoinJumpTime, kCoinJumpForce, [flying] {
                if (MovingObject* c = flying.Get()) c->Recyle();
            });
        }
    }
    // OnBought listeners run inside FirstBuy, before the final 0 is stored, so they have to ask
    // IsBought and not read the saved price.
    if (remainCoinToBuy <= 0) FirstBuy();
    Save();
}

bool BuyZone::CalculateCoin() {
    DataManager* data = DataManager::Ins();
    if (!data) return false;
    // An integer tenth of the price, but at least 1 for a positive price. 25 gives 25 / 10 = 2, so
    // twelve payments of 2 and a last one of 1; 7 gives 7 / 7 = 1. A price of 0 skips the
    // division.
    int slice = originalPrice > 0 ? originalPrice / std::min(originalPrice, 10) : 0;
    int amount = std::min(slice, remainCoinToBuy);
    // A purse holding less than a slice pays what it has: a slice of 20 with 5 coins left pays 5.
    amount = std::min(amount, data->Coin());
    // Asked even for nothing: an empty purse raises the money warning every tick.
    bool paid = data->UseCoinInMap(amount) && amount > 0;
    if (paid) SetCoinToBuy(remainCoinToBuy - amount);
    return paid;
}

void BuyZone::FirstBuy() {
    if (isBought) return;
    // Set before the tween and the event, so that OnPlayerStay stops charging during the shrink
    // and dependents asking IsBought already see the purchase.
    isBought = true;
    if (DataManager* data = DataManager::Ins()) {
        int map = GameManager::Ins() ? GameManager::Ins()->CurrentMapIndex() : 0;
        data->IncreaseCurrentMapProgress(map);
    }
    if (auto* log = API::LogEvent::LogEventManager::Ins()) log->LogNimbusEvent("buy_" + gameObject()->name());
    if (AudioManager* audio = AudioManager::Ins(); audio && buyAudio) audio->PlaySFX(buyAudio);
    if (RequirementUI* label = currentDisplay.Get()) label->Recyle();
    currentDisplay = nullptr;
    if (TutorialFocus* t = tutorial.Get()) t->HideTutorial();

    Ref<GameObject> self(gameObject());
    // The grow from an unlock may still be running on the same scale and would work against the
    // shrink.
    scaleTween.Kill();
    scaleTween = DOScale(transform(), 0.0f, kScaleTime).OnComplete([self] {
        if (GameObject* go = self.Get()) go->SetActive(false);
    });
    OnBought.Invoke();
}

void BuyZone::Buy() {
    gameObject()->SetActive(false);
}

void BuyZone::Lock() {
    gameObject()->SetActive(false);
}

void BuyZone::CheckToUnlock() {
    Log::Debug("Check to unlock");
    for (Ref<BuyZone>& zone : unlockConditionZone) {
        // A reference that no longer resolves counts as not bought and keeps this zone locked.
        BuyZone* z = zone.Get();
        if (!z || !z->IsBought()) return;
    }
    UnLock();
}

void BuyZone::UnLock() {
    // Stored before Load runs below, since Load reads the flag and would lock a zone that is not
    // unlocked by default all over again.
    SaveStoreExtension::SetBool(UnlockKey(), true);
    gameObject()->SetActive(true);
    transform()->SetLocalScale(Vector3{0, 0, 0});
    scaleTween.Kill();
    scaleTween = DOScale(transform(), 1.0f, kScaleTime);
    Load();
}
