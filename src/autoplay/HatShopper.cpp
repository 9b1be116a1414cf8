/*
 * Buys one hat per visit by tapping through the shop's own buttons. Begin fixes the target hat and
 * its list index, then Tick, called once a frame, moves through the steps: tap the HUD's shop
 * button, tap the hat's tile, tap close. A tap takes two calls, so a step stays put until Press
 * returns true. The store is only read here, first to choose the hat and later to confirm that it
 * was unlocked.
 */
#include "autoplay/HatShopper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "progression/ShopGUI.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "ui/PlayGUI.h"

namespace {

// A screen that does not answer within this long is given up (and closed if it is open).
constexpr float kPatience = 4.0f;

ShopGUI* Screen() {
    ShopGUI* gui = Engine::Runtime::Get().FindObjectOfType<ShopGUI>(true);
    return gui && gui->gameObject()->activeInHierarchy() ? gui : nullptr;
}

// Buy waits for this, so no tile is tapped while the screen still animates.
bool Ready(ShopGUI* gui) {
    return gui && !gui->isAnimating && gui->isOpenning;
}

}  // namespace

// Keeps the cheapest affordable hat, the earlier one on a tie. With 500 coins and costs of 800,
// 300, 200 and 200 it picks index 2; `indexOut` is left untouched when nothing fits.
HatData* HatShopper::Choose(int coin, int* indexOut) {
    DataManager* data = DataManager::Ins();
    if (!data) return nullptr;
    HatData* best = nullptr;
    const auto& hats = data->ListHatData().Datas;
    for (size_t i = 0; i < hats.size(); ++i) {
        HatData* hat = hats[i].get();
        if (!hat || hat->UnlockType != HatUnlockType::Coin || hat->IsUnlocked()) continue;
        // The data store refuses a spend that empties the purse to below zero or from nothing.
        if (coin <= 0 || hat->Cost > coin) continue;
        if (best && hat->Cost >= best->Cost) continue;
        best = hat;
        if (indexOut) *indexOut = static_cast<int>(i);
    }
    return best;
}

bool HatShopper::MapHasUpgradesLeft() {
    DataManager* data = DataManager::Ins();
    GameManager* game = GameManager::Ins();
    if (!data || !game) return false;
    const int map = game->CurrentMapIndex();
    if (map < 0 || map >= data->MapCount()) return false;
    for (const auto& tab : data->GetMapUpgradeDatas(map).Datas)
        for (const auto& up : tab.Datas) {
            // One no upgrader in the mart offers can never be bought.
            if (!up || !up->IsUnlocked()) continue;
            const int level = up->Level();
            // Looks from the current level up: at level 2 of 5 entries it tries 2, 3 and 4, at
            // level 5 none. A negative level must become 0 first, as the cast to size_t would make
            // it huge and skip the loop.
            for (size_t l = static_cast<size_t>(std::max(level, 0)); l < up->UpgradeLevelDatas.size(); ++l)
                if (up->UpgradeLevelDatas[l].UpgradeType == UpgradeType::Coin) return true;
        }
    return false;
}

// During a visit it returns true without choosing again, so the target cannot change halfway.
bool HatShopper::Begin(int coin) {
    if (Busy()) return true;
    HatData* hat = Choose(coin, &index);
    if (!hat) return false;
    targetId = hat->ID;
    step = Step::OpenScreen;
    waited = 0;
    finger.Reset();
    return true;
}

void HatShopper::Tick(float dt) {
    if (!Busy()) return;
    waited += dt;
    ShopGUI* gui = Screen();
    auto next = [this](Step s) {
        step = s;
        waited = 0;
    };
    // The limit holds per step, since `next` zeroes `waited`. A held finger postpones it, so the
    // visit is not dropped between press and release.
    if (waited > kPatience && !finger.Held()) {
        Engine::Log::Debug("AutoPlayer: the hat shop did not answer; closing it");
        if (gui) gui->Close();
        next(Step::Idle);
        return;
    }
    switch (step) {
        case Step::Idle:
            return;
        case Step::OpenScreen: {
            PlayGUI* hud = Engine::Runtime::Get().FindObjectOfType<PlayGUI>();
            Engine::UI::Button* open = hud ? hud->ShopButton.Get() : nullptr;
            if (!open || !open->gameObject()->activeInHierarchy()) {
                next(Step::Idle);
                return;
            }
            if (Press(open)) next(Step::Buy);
            return;
        }
        case Step::Buy: {
            if (!Ready(gui)) return;
            HatItem* tile = static_cast<size_t>(index) < gui->hatItems.size()
                                ? gui->hatItems[static_cast<size_t>(index)].Get()
                                : nullptr;
            // The index comes from the catalogue, so the tile must show the same ID before it is
            // tapped; a mismatch closes the shop without buying.
            if (!tile || !tile->CurrentData() || tile->CurrentData()->ID != targetId) {
                if (!finger.Held()) next(Step::Close);
                return;
            }
            if (Press(tile)) next(Step::Close);
            return;
        }
        case Step::Close: {
            // The tap has been dispatched by now.
            if (!targetId.empty()) {
                DataManager* data = DataManager::Ins();
                for (const auto& hat :
                     data ? data->ListHatData().Datas : std::vector<std::shared_ptr<HatData>>{})
                    if (hat && hat->ID == targetId && hat->IsUnlocked()) {
                        ++bought;
                        Engine::Log::Info("AutoPlayer: bought the hat {} at {:.1f} s", targetId,
                                          Engine::Time::timeAsDouble());
                    }
                // Clearing the id counts the hat once, as Close runs over several frames.
                targetId.clear();
            }
            if (!gui) {
                next(Step::Idle);
                return;
            }
            if (Press(gui->CloseButton.Get())) next(Step::Idle);
            return;
        }
    }
}
