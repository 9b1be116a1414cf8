#pragma once
// The autoplayer's visits to the hat shop. Once the map has nothing left to buy (every zone
// bought, every upgrade found in the mart at its last coin level), the purse goes on hats: the
// cheapest coin hat not yet owned that the purse covers, bought with the fingers (the HUD's shop
// button, the hat's tile, the close button), and worn, as a bought hat is. It never watches an
// advert for a hat.
#include <memory>
#include <string>

#include "autoplay/FingerPress.h"
#include "platform/core/Component.h"
#include "state/ItemData.h"

class HatShopper {
public:
    // The hat to buy with `coin` in the purse, if any; `indexOut` its place in the catalogue.
    static HatData* Choose(int coin, int* indexOut = nullptr);
    // Whether an upgrade found in the current map's mart still has a level for coins.
    static bool MapHasUpgradesLeft();

    // Starts a visit for what Choose picked; false when nothing is worth it.
    bool Begin(int coin);
    // True while a visit runs: the player stands still meanwhile.
    bool Busy() const { return step != Step::Idle; }
    // One frame of the visit.
    void Tick(float dt);
    int HatsBought() const { return bought; }

private:
    enum class Step { Idle, OpenScreen, Buy, Close };
    bool Press(Engine::Component* object) { return finger.Press(object); }

    Step step = Step::Idle;
    int index = 0;
    std::string targetId;
    // Its pointer id keeps the shop's presses, apart from the upgrade screen's.
    FingerPress finger{92};
    float waited = 0;
    int bought = 0;
};
