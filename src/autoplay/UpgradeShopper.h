#pragma once
// The autoplayer's visits to the upgrade screen. Between jobs it looks at the map's upgrades as the
// screen shows them (found in the mart, their next level and price) and buys a level when that
// pays off better than saving for the next zone: the level is paid with coins the purse holds and
// costs at most kShareOfNextZone of the cheapest zone still to buy (any price once every zone is
// bought). Cheapest first. It never watches an advert for a level.
//
// Buying is done with the fingers only: the HUD's upgrade button, the tab, the row's coin button,
// then the screen's close button, each a press and a release one frame apart through the UI
// event system, waiting while the panel steps aside for the camera visit.
#include <memory>

#include "autoplay/FingerPress.h"
#include "platform/core/Component.h"
#include "state/ItemData.h"

class UpgradeShopper {
public:
    // An upgrade level is worth it when it costs at most this share of the next zone's price.
    static constexpr float kShareOfNextZone = 0.3f;

    // The level to buy now, if any: `coin` in the purse, `nextZonePrice` the cheapest zone still
    // open (0 when none is left).
    static UpgradeData* Choose(int coin, int nextZonePrice, int* tabOut = nullptr, int* rowOut = nullptr);

    // Starts a visit for what Choose picked; false when nothing is worth it.
    bool Begin(int coin, int nextZonePrice);
    // True while a visit runs: the player stands still meanwhile.
    bool Busy() const { return step != Step::Idle; }
    // One frame of the visit.
    void Tick(float dt);
    int LevelsBought() const { return bought; }

private:
    enum class Step { Idle, OpenScreen, ChooseTab, Buy, WaitPanel, Close };
    bool Press(Engine::Component* object) { return finger.Press(object); }

    Step step = Step::Idle;
    int nextZone = 0;  // the next zone's price at Begin (0: every zone bought)
    int tab = 0, row = 0;
    int levelBefore = 0;
    std::shared_ptr<UpgradeData> target;
    // Its pointer id keeps the upgrade screen's presses apart from the mouse, real fingers and
    // scenarios.
    FingerPress finger{91};
    float waited = 0;
    int bought = 0;
};
