/*
 * Picks the cheapest coin upgrade worth having and buys it by pressing the game's own buttons, a
 * little further with each Tick. Begin stores the pick and opens the visit; Tick then moves
 * through opening the screen, choosing the tab and pressing the row's coin button, and afterwards
 * either goes round again for another level or closes the screen. The steps share one finger and
 * one waiting clock, which restarts whenever the step changes. Tick does nothing until Begin has
 * returned true.
 */
#include "autoplay/UpgradeShopper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "progression/UpgradeGUI.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "ui/PlayGUI.h"

namespace {

// A screen that does not answer within this long is given up (and closed if it is open).
constexpr float kPatience = 4.0f;

// The cached screen may be a hidden one, so activity is tested on each call: the result can be
// null in one frame and valid in the next without a new search.
UpgradeGUI* Screen() {
    // Looked for again only once objects or components came or went: the scan would find the same.
    static Engine::Ref<UpgradeGUI> found;
    static uint64_t foundAt = 0;
    Engine::Runtime& runtime = Engine::Runtime::Get();
    if (runtime.StructureVersion() != foundAt) {
        found = runtime.FindObjectOfType<UpgradeGUI>(true);
        foundAt = runtime.StructureVersion();
    }
    UpgradeGUI* gui = found.Get();
    return gui && gui->gameObject()->activeInHierarchy() ? gui : nullptr;
}

// Accepts null, so Tick can pass on whatever Screen returned. A true result also proves gui is not
// null, which the steps that dereference it rely on.
bool PanelReady(UpgradeGUI* gui) {
    Engine::GameObject* popup = gui ? gui->mainPopup.Get() : nullptr;
    return popup && popup->activeInHierarchy() && !gui->isAnimating;
}

}  // namespace

// The two outputs are written only when a candidate takes the lead. On a null result they keep
// their old values, and on success they index the same record that is returned.
UpgradeData* UpgradeShopper::Choose(int coin, int nextZonePrice, int* tabOut, int* rowOut) {
    DataManager* data = DataManager::Ins();
    GameManager* game = GameManager::Ins();
    if (!data || !game) return nullptr;
    const int map = game->CurrentMapIndex();
    if (map < 0 || map >= data->MapCount()) return nullptr;
    UpgradeData* best = nullptr;
    int bestCost = 0;
    const auto& tabs = data->GetMapUpgradeDatas(map).Datas;
    for (size_t t = 0; t < tabs.size(); ++t)
        for (size_t r = 0; r < tabs[t].Datas.size(); ++r) {
            UpgradeData* up = tabs[t].Datas[r].get();
            if (!up || !up->IsUnlocked()) continue;
            // The current level doubles as the index of the next one's entry: at level 2 the price
            // is in entry 2. A level equal to the list's size has nothing left to buy.
            const int level = up->Level();
            if (level < 0 || level >= static_cast<int>(up->UpgradeLevelDatas.size())) continue;
            const UpgradeLevel& next = up->UpgradeLevelDatas[static_cast<size_t>(level)];
            if (next.UpgradeType != UpgradeType::Coin || next.Cost > coin) continue;
            // With a next zone at 1000 a level costing 300 passes and one costing 301 is skipped.
            // A zone price of 0 turns this cap off.
            if (nextZonePrice > 0 &&
                static_cast<float>(next.Cost) > kShareOfNextZone * static_cast<float>(nextZonePrice))
                continue;
            // Equal prices keep the one found first: costs 50, 30, 30 end with the second record.
            if (best && next.Cost >= bestCost) continue;
            best = up, bestCost = next.Cost;
            if (tabOut) *tabOut = static_cast<int>(t);
            if (rowOut) *rowOut = static_cast<int>(r);
        }
    return best;
}

// During a visit this returns true and ignores the new arguments, so the running purchase keeps
// its target.
bool UpgradeShopper::Begin(int coin, int nextZonePrice) {
    if (Busy()) return true;
    UpgradeData* up = Choose(coin, nextZonePrice, &tab, &row);
    if (!up) return false;
    // The catalogue holds the records; keep the shared one the screen shows.
    target.reset();
    // Choose has just returned a record, so both managers exist and the map index is in range;
    // they are not tested again.
    const auto& tabs = DataManager::Ins()->GetMapUpgradeDatas(GameManager::Ins()->CurrentMapIndex()).Datas;
    target = tabs[static_cast<size_t>(tab)].Datas[static_cast<size_t>(row)];
    levelBefore = up->Level();
    // Kept because WaitPanel repeats the choice later in the visit and needs the same price cap.
    nextZone = nextZonePrice;
    step = Step::OpenScreen;
    waited = 0;
    finger.Reset();
    return true;
}

void UpgradeShopper::Tick(float dt) {
    if (!Busy()) return;
    waited += dt;
    UpgradeGUI* gui = Screen();
    auto next = [this](Step s) {
        step = s;
        waited = 0;
    };
    // The limit applies to each step, not to the whole visit. A finger that is down puts off
    // giving up, so that its press can still be released.
    if (waited > kPatience && !finger.Held()) {
        Engine::Log::Debug("AutoPlayer: the upgrade screen did not answer; closing it");
        if (gui && gui->ExitButton && PanelReady(gui)) {
            next(Step::Close);
        } else {
            if (gui) gui->Close();
            next(Step::Idle);
        }
        return;
    }
    switch (step) {
        case Step::Idle:
            return;
        case Step::OpenScreen: {
            PlayGUI* hud = Engine::Runtime::Get().FindObjectOfType<PlayGUI>();
            Engine::UI::Button* open = hud ? hud->UpgradeButton.Get() : nullptr;
            if (!open || !open->gameObject()->activeInHierarchy()) {
                next(Step::Idle);
                return;
            }
            // A press and its release fall in different frames, so the step stays here and calls
            // Press each Tick until it returns true.
            if (Press(open)) next(Step::ChooseTab);
            return;
        }
        case Step::ChooseTab: {
            if (!PanelReady(gui)) return;
            if (static_cast<size_t>(tab) >= gui->tabs.size() || !gui->tabs[static_cast<size_t>(tab)]) {
                next(Step::Close);
                return;
            }
            if (Press(gui->tabs[static_cast<size_t>(tab)].Get())) next(Step::Buy);
            return;
        }
        case Step::Buy: {
            if (!PanelReady(gui)) return;
            UpgradeItem* item = static_cast<size_t>(row) < gui->upgradeItems.size()
                                    ? gui->upgradeItems[static_cast<size_t>(row)].Get()
                                    : nullptr;
            Engine::UI::Button* coin = item ? item->coinUpgradeButton.Get() : nullptr;
            // The row must be showing the very record that was chosen; otherwise the press would
            // pay for a different upgrade. While the finger is down the step waits instead of
            // leaving.
            if (!item || item->currentData != target || !coin || !coin->gameObject()->activeInHierarchy()) {
                if (!finger.Held()) next(Step::Close);
                return;
            }
            if (Press(coin)) next(Step::WaitPanel);
            return;
        }
        case Step::WaitPanel: {
            if (!PanelReady(gui)) return;
            // The level is the proof of purchase: a press that raised nothing is not counted, yet
            // the visit goes on to look for another.
            if (target && target->Level() > levelBefore) {
                ++bought;
                Engine::Log::Info("AutoPlayer: bought {} level {} at {:.1f} s", target->ID, target->Level(),
                                  Engine::Time::timeAsDouble());
            }
            // Another level worth it now? Buy it while the screen is open.
            DataManager* data = DataManager::Ins();
            int nextTab = 0, nextRow = 0;
            // The purse is read afresh, since the purchase may have changed it, while the zone
            // price is still the one from Begin.
            if (data && Choose(data->Coin(), nextZone, &nextTab, &nextRow)) {
                tab = nextTab, row = nextRow;
                target = data->GetMapUpgradeDatas(GameManager::Ins()->CurrentMapIndex())
                             .Datas[static_cast<size_t>(tab)]
                             .Datas[static_cast<size_t>(row)];
                levelBefore = target->Level();
                next(Step::ChooseTab);
                return;
            }
            next(Step::Close);
            return;
        }
        case Step::Close: {
            if (!gui) {
                next(Step::Idle);
                return;
            }
            if (Press(gui->ExitButton.Get())) next(Step::Idle);
            return;
        }
    }
}
