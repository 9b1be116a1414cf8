/*
 * Pays out each map's idle income and lets the player travel between maps. MartIncomeGUI makes the
 * rows and listens to their Go events, while each MartIncomItemUI reads its own map from the data
 * store. A collection goes through Grant, which pays, records the collection and starts the
 * countdown. The visibility of the collect group is the row's record of whether a wait is running,
 * so the countdown and the collect handlers both depend on it.
 */
#include "progression/MartIncomeGUI.h"

#include <cmath>
#include <cstdio>

#include "foundation/CoinMath.h"
#include "platform/core/Log.h"
#include "services/AdManager.h"
#include "state/Constants.h"
#include "state/DataManager.h"
#include "state/GameManager.h"

using Engine::UI::Button;

// ---- MartIncomItemUI ----

void MartIncomItemUI::Awake() {
    // A second Awake must not add the listeners again, or one press would collect twice.
    if (wired) return;
    wired = true;
    if (Button* b = goButton.Get()) b->onClick.Add(this, &MartIncomItemUI::OnGoButton);
    if (Button* b = collectButton.Get()) b->onClick.Add(this, &MartIncomItemUI::OnCollectButton);
    if (Button* b = collectExtraButton.Get()) b->onClick.Add(this, &MartIncomItemUI::OnCollectExtraButton);
}

// Works in whole tenths of a percent. Map 0 at 0.125 gives 125 tenths, which is not a multiple of
// 10, so the text reads "Mart 1 - 12.5% complete"; 0.5 gives 500 and prints "50". A half goes to
// the even tenth: 0.0625 gives 62.5, then 62, shown as "6.2".
std::string MartIncomItemUI::ProgressText(int mapIndex, float fraction) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double tenths = std::nearbyint(static_cast<double>(fraction) * 1000.0);
    char percent[32];
    if (std::fmod(tenths, 10.0) == 0)
        std::snprintf(percent, sizeof percent, "%.0f", tenths / 10.0);
    else
        std::snprintf(percent, sizeof percent, "%.1f", tenths / 10.0);
    return "Mart " + std::to_string(mapIndex + 1) + " - " + percent + "% complete";
}

void MartIncomItemUI::SetUp(int mapIndex) {
    currentMapIndex = mapIndex;
    ResetInfor();
    // The wait left comes from the store, so a row made in a new session resumes the countdown.
    // Zero or less means the income is ready.
    const DataManager* data = DataManager::Ins();
    const int left = data ? data->GetTimeCollectMapRewardCountDown(mapIndex) : 0;
    if (left <= 0) {
        if (Engine::GameObject* g = countDownGroup.Get()) g->SetActive(false);
        return;
    }
    CountDown(left);
}

void MartIncomItemUI::ResetInfor() {
    const DataManager* data = DataManager::Ins();
    // Guards the lookups below: with no store or an index out of range the row shows as locked,
    // with no reward and an empty bar.
    const bool known = data && currentMapIndex >= 0 && currentMapIndex < data->MapCount();
    const bool unlocked = known && data->IsMapUnlocked(currentMapIndex);
    if (Engine::GameObject* g = UnlockedGroup.Get()) g->SetActive(unlocked);
    if (Engine::GameObject* g = LockedGroup.Get()) g->SetActive(!unlocked);
    // Two coins per unit of map progress, so a progress of 7 pays 14.
    reward = known ? CoinMath::Mul(2, data->GetMapProgress(currentMapIndex)) : 0;
    const float fraction = known ? data->GetMapProgressPercent(currentMapIndex) : 0.0f;
    if (Engine::UI::Text* t = progressText.Get()) t->SetText(ProgressText(currentMapIndex, fraction));
    if (Engine::UI::Text* t = rewardText.Get()) t->SetText(std::to_string(reward));
    if (Engine::UI::Image* bar = progressImage.Get()) bar->fillAmount = fraction;
    const GameManager* game = GameManager::Ins();
    const bool here = game && game->CurrentMapIndex() == currentMapIndex;
    if (Engine::GameObject* g = hereGroup.Get()) g->SetActive(here);
    // The Go button gives way to the current-map mark, so the player cannot travel to the map
    // already loaded.
    if (Button* b = goButton.Get()) b->gameObject()->SetActive(!here);
    if (Button* b = collectButton.Get()) b->SetInteractable(reward > 0);
    if (Button* b = collectExtraButton.Get()) b->SetInteractable(reward > 0);
}

void MartIncomItemUI::CountDown(int seconds) {
    if (Engine::GameObject* g = countDownGroup.Get()) g->SetActive(true);
    // Hiding this group is what makes IsAvailable refuse a collection until the timer's callback
    // shows it again.
    if (Engine::GameObject* g = collectGroup.Get()) g->SetActive(false);
    Timer* timer = collectTimer.Get();
    if (!timer) return;
    Engine::Ref<MartIncomItemUI> self(this);
    timer->CountDown(seconds, [self] {
        MartIncomItemUI* row = self.Get();
        if (!row) return;
        if (Engine::GameObject* g = row->countDownGroup.Get()) g->SetActive(false);
        if (Engine::GameObject* g = row->collectGroup.Get()) g->SetActive(true);
    });
}

bool MartIncomItemUI::IsAvailable() const {
    const Engine::GameObject* g = collectGroup.Get();
    // A row without a collect group counts as available.
    return !g || g->activeSelf();
}

void MartIncomItemUI::OnGoButton() {
    OnGoToMapEvent.Invoke(currentMapIndex);
}

void MartIncomItemUI::OnCollectButton() {
    // Refreshes the reward first, since progress may have changed since the row was last drawn.
    ResetInfor();
    if (reward <= 0 || !IsAvailable()) return;
    Grant(reward);
}

void MartIncomItemUI::OnCollectExtraButton() {
    ResetInfor();
    if (reward <= 0 || !IsAvailable()) return;
    API::Ads::AdManager* ads = API::Ads::AdManager::Ins();
    if (!ads) {
        // Half as much again: a reward of 14 pays 21.
        Grant(CoinMath::FromDouble(reward * 1.5));
        return;
    }
    Engine::Ref<MartIncomItemUI> self(this);
    // The amount is fixed at the press, because a redraw during the advert can change the reward
    // field.
    const int watchedFor = reward;
    ads->ShowRewardedVideo(API::Ads::AdPlacement::EXTRA_MART_INCOME, [self, watchedFor](bool success) {
        MartIncomItemUI* row = self.Get();
        // One collection per wait: a plain collect made while the advert played has taken it.
        if (!success || !row || !row->IsAvailable()) return;
        row->Grant(CoinMath::FromDouble(watchedFor * 1.5));
    });
}

void MartIncomItemUI::Grant(int coins) {
    DataManager* data = DataManager::Ins();
    if (!data) return;
    data->EarnMoney(coins);
    // Records the collection in the store. The countdown below only drives this row's display,
    // while SetUp reads the wait back from the store.
    data->CollectMapReward(currentMapIndex);
    Engine::Log::Info("Mart income: map {} paid {}", currentMapIndex, coins);
    CountDown(Constants::TIME_DELAY_COLLECT_MAP_REWARD);
}

// ---- MartIncomeGUI ----

void MartIncomeGUI::SetUp() {
    for (auto& b : closeButtons)
        if (Button* button = b.Get()) button->onClick.Add(this, &MartIncomeGUI::OnClickCloseButton);
    const DataManager* data = DataManager::Ins();
    const int maps = data ? data->MapCount() : 0;
    for (int m = 0; m < maps && itemTemplate; ++m) {
        Engine::GameObject* go = Engine::Instantiate(*itemTemplate, itemParent.Get());
        auto* row = go ? go->GetComponent<MartIncomItemUI>() : nullptr;
        if (!row) {
            Engine::Log::Error("MartIncomeGUI: the row template has no MartIncomItemUI");
            // All rows come from the same template, so the next one would fail in the same way.
            break;
        }
        go->SetName("MartIncomItemUI" + std::to_string(m));
        spawnedItems.emplace_back(row);
        row->SetUp(m);
        row->OnGoToMapEvent.Add(this, &MartIncomeGUI::OnGoToMap);
    }
}

void MartIncomeGUI::OnDestroy() {
    // The rows are separate objects, so their events must let go of this screen before it is
    // destroyed.
    for (auto& r : spawnedItems)
        if (MartIncomItemUI* row = r.Get()) row->OnGoToMapEvent.Remove(this, &MartIncomeGUI::OnGoToMap);
}

void MartIncomeGUI::Open(std::vector<std::any> initParams, std::function<void()> finish) {
    BaseGUI::Open(std::move(initParams), std::move(finish));
    // Progress and the current map may have changed while the screen was closed.
    for (auto& r : spawnedItems)
        if (MartIncomItemUI* row = r.Get()) row->ResetInfor();
}

void MartIncomeGUI::OnClickCloseButton() {
    Close();
}

void MartIncomeGUI::OnGoToMap(int mapIndex) {
    // The map load kills every tween, a closing animation's too: leave once the screen is gone.
    Close([mapIndex] {
        if (GameManager* game = GameManager::Ins()) game->GoToMap(mapIndex);
    });
}
