/*
 * Passes each step of the zone on to its features once the base class has done its part:
 * lockedFeature first, then otherFeatures in order, skipping empty references.
 */
#include "progression/UnlockFeatureZone.h"

namespace {
template <typename F>
void EachFeature(Engine::Ref<LockedFeature>& main, std::vector<Engine::Ref<LockedFeature>>& others, F f) {
    if (LockedFeature* m = main.Get()) f(*m);
    for (Engine::Ref<LockedFeature>& o : others)
        if (LockedFeature* feature = o.Get()) f(*feature);
}
}  // namespace

void UnlockFeatureZone::FirstBuy() {
    // Read before the base call, which may change it; features get FirstUnlock only if the zone
    // was not yet bought.
    bool wasBought = isBought;
    BuyZone::FirstBuy();
    if (!wasBought) EachFeature(lockedFeature, otherFeatures, [](::LockedFeature& f) { f.FirstUnlock(); });
}

void UnlockFeatureZone::Buy() {
    BuyZone::Buy();
    EachFeature(lockedFeature, otherFeatures, [](::LockedFeature& f) { f.Unlock(); });
}

void UnlockFeatureZone::Lock() {
    BuyZone::Lock();
    EachFeature(lockedFeature, otherFeatures, [](::LockedFeature& f) { f.Lock(); });
}
