/*
 * Collects one map's due income per visit by tapping through the income screen. Begin picks the
 * map and notes the purse, then Tick advances one step at a time, moving on once a step's two-call
 * tap is done. When the screen fails to respond, GiveUp ends the visit and holds off new ones for
 * a while; a normal finish compares the purse with the noted amount to tell whether anything was
 * collected.
 */
#include "autoplay/IncomeCollector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "progression/MartIncomeGUI.h"
#include "state/DataManager.h"
#include "ui/PlayGUI.h"

namespace {

// A screen that does not answer within this long is given up.
constexpr float kPatience = 4.0f;

// An animating screen counts as absent, so Collect waits for the animation to finish.
MartIncomeGUI* Screen() {
    MartIncomeGUI* gui = Engine::Runtime::Get().FindObjectOfType<MartIncomeGUI>(true);
    return gui && gui->gameObject()->activeInHierarchy() && !gui->isAnimating ? gui : nullptr;
}

}  // namespace

// The lowest index wins: if only maps 1 and 2 are due, it returns 1 and map 2 waits for a later
// visit.
int IncomeCollector::DueMap() {
    const DataManager* data = DataManager::Ins();
    if (!data) return -1;
    for (int m = 0; m < data->MapCount(); ++m)
        if (data->IsMapUnlocked(m) && data->GetMapProgress(m) > 0 &&
            data->GetTimeCollectMapRewardCountDown(m) <= 0)
            return m;
    return -1;
}

bool IncomeCollector::Begin() {
    if (Busy()) return true;
    if (Engine::Time::timeAsDouble() < retryAt) return false;
    map = DueMap();
    if (map < 0) return false;
    step = Step::OpenScreen;
    waited = 0;
    finger.Reset();
    // DueMap found a map, so the data manager exists here.
    coinBefore = DataManager::Ins()->Coin();
    return true;
}

void IncomeCollector::GiveUp() {
    Engine::Log::Debug("AutoPlayer: the income screen did not answer");
    if (MartIncomeGUI* gui = Screen()) gui->Close();
    // Giving up at 100 s keeps Begin returning false until 160 s.
    retryAt = Engine::Time::timeAsDouble() + kRetry;
    step = Step::Idle;
}

void IncomeCollector::Tick(float dt) {
    if (!Busy()) return;
    waited += dt;
    // A finger still down delays giving up, so the visit does not end mid-tap.
    if (waited > kPatience && !finger.Held()) {
        GiveUp();
        return;
    }
    auto next = [this](Step s) {
        step = s;
        waited = 0;
    };
    MartIncomeGUI* gui = Screen();
    switch (step) {
        case Step::Idle:
            return;
        case Step::OpenScreen: {
            PlayGUI* hud = Engine::Runtime::Get().FindObjectOfType<PlayGUI>();
            Engine::UI::Button* open = hud ? hud->martIncomeButton.Get() : nullptr;
            if (!open || !open->gameObject()->activeInHierarchy()) {
                GiveUp();
                return;
            }
            if (Press(open)) next(Step::Collect);
            return;
        }
        case Step::Collect: {
            if (!gui) return;
            // Rows are looked up by map number, so the list must keep map order.
            MartIncomItemUI* row = map < static_cast<int>(gui->spawnedItems.size())
                                       ? gui->spawnedItems[static_cast<size_t>(map)].Get()
                                       : nullptr;
            Engine::UI::Button* collect = row ? row->collectButton.Get() : nullptr;
            // The row's own countdown may lag the clock by a frame: wait for its button.
            if (!collect || !collect->gameObject()->activeInHierarchy() || !collect->IsInteractable()) return;
            if (Press(collect)) next(Step::Close);
            return;
        }
        case Step::Close: {
            if (!gui) {
                next(Step::Idle);
                return;
            }
            if (!gui->closeButtons.empty() && Press(gui->closeButtons.front().Get())) {
                DataManager* data = DataManager::Ins();
                // Only a grown purse counts as a collection: 120 before and 370 now logs 250.
                if (data && data->Coin() > coinBefore) {
                    ++collections;
                    Engine::Log::Info("AutoPlayer: collected map {}'s income ({}) at {:.1f} s", map,
                                      data->Coin() - coinBefore, Engine::Time::timeAsDouble());
                }
                next(Step::Idle);
            }
            return;
        }
    }
}
