/*
 * Runs one offer per visit: entering fixes the reward and starts the ring, a full ring asks for
 * the advert, and a watched advert pays out. stayingPlayer and currentPopup carry the offer
 * between these callbacks; stepping off clears both, so a late callback finds nobody to pay.
 */
#include "stations/Atm.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "characters/Player.h"
#include "services/AdManager.h"
#include "state/DataManager.h"

// The integer division counts whole steps of 90: 119 coins earned still give 10, 120 give 25, and
// from 2010 on the cap holds the reward at 340.
int Atm::GetCoinByUsedCoin(int usedCoin) {
    if (usedCoin <= 30) return 10;
    return 10 + std::min(15 * ((usedCoin - 30) / 90), 330);
}

void Atm::OnPlayerEnter(Player* player) {
    stayingPlayer = Engine::Ref<Player>(player);
    DataManager* data = DataManager::Ins();
    moneyReward = GetCoinByUsedCoin(data ? data->TotalCoinEarned() : 0);
    // A popup still shrinking from the last visit goes its own way.
    Dismiss();
    auto* hud = IFollowerLayer::Current();
    if (hud && popupTemplate)
        currentPopup = Engine::Ref<AtmProgressUI>(
            hud->SpawnControlPositionUI<AtmProgressUI>(popupTemplate, popupFollowPosition.Get()));
    AtmProgressUI* popup = currentPopup.Get();
    if (!popup) {
        // With no popup to time the wait, the offer goes straight to the advert.
        OnRingFull();
        return;
    }
    popup->SetMoneyReward(moneyReward);
    Engine::Ref<Atm> self(this);
    Engine::Ref<AtmProgressUI> mine(popup);
    popup->StartProgress(timeWaitShowAds, [self, mine] {
        // A ring that fills while it shrinks away belongs to an offer already let go.
        Atm* atm = self.Get();
        if (atm && atm->currentPopup.Get() == mine.Get()) atm->OnRingFull();
    });
}

void Atm::OnRingFull() {
    if (!stayingPlayer) return;
    API::Ads::AdManager* ads = API::Ads::AdManager::Ins();
    if (!ads) {
        PayOut();
        return;
    }
    Engine::Ref<Atm> self(this);
    ads->ShowRewardedVideo(kPlacement, [self](bool success) {
        Atm* atm = self.Get();
        if (!atm) return;
        if (success)
            atm->PayOut();
        else
            atm->Dismiss();
    });
}

void Atm::PayOut() {
    if (AudioManager* audio = AudioManager::Ins(); audio && getMoneyAudio) audio->PlaySFX(getMoneyAudio);
    Dismiss();
    // The player may have stepped off while the advert ran; then nothing is paid.
    if (Player* p = stayingPlayer.Get()) p->ReceiveMoney(moneyReward, moneySpawnPosition.Get());
}

void Atm::Dismiss() {
    if (AtmProgressUI* popup = currentPopup.Get()) popup->Recyle();
    // Letting go of the popup here is what makes its ring callback fail the comparison in
    // OnPlayerEnter.
    currentPopup = Engine::Ref<AtmProgressUI>();
}

void Atm::OnPlayerExit(Player* player) {
    stayingPlayer = Engine::Ref<Player>();
    Dismiss();
}

void Atm::OnDestroy() {
    Dismiss();
}
