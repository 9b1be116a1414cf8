/*
 * Spaces out full-screen adverts by a wait that depends on a stored count of past requests. Start
 * works out that wait and subscribes the movement check, which leads to ShowAds once its
 * conditions hold. The countdown tween ends in OnCountdownDone, and the ad manager's callback then
 * restarts the clock and raises the count. Tween and advert callbacks hold a Ref and test it,
 * since the waiter may be gone by then.
 */
#include "ui/InterAdsWaiter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"
#include "services/AdManager.h"
#include "state/DataManager.h"
#include "state/PlayerSaveKeys.h"

using API::Ads::AdManager;

float InterAdsWaiter::GetTimeDelayShow(int n) {
    if (n <= 0) return 0;
    // From 12 requests on the floor holds; capping n keeps 5n from overflowing.
    int capped = std::min(n, 1000);
    // One request gives a wait of 115 seconds and five give 95, so it shrinks as the count grows.
    return static_cast<float>(std::max(60, 120 - 5 * capped));
}

std::string InterAdsWaiter::CountdownText(float secondsLeft) {
    // A hair of slack so a fill that lands a rounding error above a whole second reads that second.
    int whole = static_cast<int>(std::ceil(secondsLeft - 1e-3f));
    // At 0 seconds the ceiling is 0, and the lower bound keeps the text at "Ad in 1...".
    return "Ad in " + std::to_string(std::max(1, whole)) + "...";
}

// Falls back on the preference that SetNumShowInter writes, so the count can still be kept when no
// data manager exists.
int InterAdsWaiter::NumShowInter() {
    if (DataManager* data = DataManager::Ins()) return data->NumShowInter();
    return Engine::PlayerPrefs::GetInt(PlayerSaveKeys::NUM_SHOW_INTER, 0);
}

void InterAdsWaiter::SetNumShowInter(int value) {
    if (DataManager* data = DataManager::Ins())
        data->SetNumShowInter(value);
    else
        Engine::PlayerPrefs::SetInt(PlayerSaveKeys::NUM_SHOW_INTER, value);
}

long long InterAdsWaiter::CoinsInHandAndEarned() {
    DataManager* data = DataManager::Ins();
    // A total of 0 fails the coin condition for any positive minimum, such as the default 40.
    if (!data) return 0;
    return static_cast<long long>(data->Coin()) + data->TotalCoinEarned();
}

void InterAdsWaiter::Start() {
    lastTimeShow = Engine::Time::time();
    timeDelayShow = GetTimeDelayShow(NumShowInter());
    if (Engine::GameObject* overlay = mainObject.Get()) overlay->SetActive(false);
    if (onMoveSource) onMoveSource->Add(this, &InterAdsWaiter::OnPlayerMove);
}

void InterAdsWaiter::OnDestroy() {
    if (onMoveSource) onMoveSource->Remove(this, &InterAdsWaiter::OnPlayerMove);
    countdown.Kill();
}

void InterAdsWaiter::OnPlayerMove() {
    AdManager* ads = AdManager::Ins();
    // Movement raises this on every frame, so without the flag test a running countdown would keep
    // starting over.
    if (!ads || isWaittingShow) return;
    if (Engine::Time::time() < lastTimeShow + timeDelayShow) return;
    if (!ads->CanShowFull() || !ads->HaveShowFull()) return;
    if (CoinsInHandAndEarned() < minCoinToShowAds) return;
    ShowAds();
}

void InterAdsWaiter::ShowAds() {
    if (Engine::GameObject* overlay = mainObject.Get()) overlay->SetActive(true);
    if (progress) progress(1.0f);
    isWaittingShow = true;
    Engine::Ref<InterAdsWaiter> self(this);
    // A second call during a countdown must not leave two tweens that both reach OnCountdownDone.
    countdown.Kill();
    countdown = Engine::TweenManager::Instance()
                    .Float(1.0f, 0.0f, timeWaitShow,
                           [self](float fill) {
                               if (InterAdsWaiter* w = self.Get(); w && w->progress) w->progress(fill);
                           })
                    .SetEase(Engine::Ease::Linear)
                    .SetLiveness([self] { return static_cast<bool>(self); })
                    .OnComplete([self] {
                        if (InterAdsWaiter* w = self.Get()) w->OnCountdownDone();
                    });
}

void InterAdsWaiter::OnCountdownDone() {
    isWaittingShow = false;
    if (Engine::GameObject* overlay = mainObject.Get()) overlay->SetActive(false);
    AdManager* ads = AdManager::Ins();
    // Without an ad manager the round ends here, with the clock and the count unchanged.
    if (!ads) return;
    Engine::Ref<InterAdsWaiter> self(this);
    ads->ShowFull(API::Ads::AdPlacement::SHOW_FULL, [self] {
        InterAdsWaiter* w = self.Get();
        if (w) w->lastTimeShow = Engine::Time::time();
        // The request counts even when the map (and this waiter) went away meanwhile.
        int n = NumShowInter();
        if (n < std::numeric_limits<int>::max()) SetNumShowInter(n + 1);
        if (w) w->timeDelayShow = GetTimeDelayShow(NumShowInter());
    });
}
