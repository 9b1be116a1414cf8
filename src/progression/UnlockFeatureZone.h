#pragma once
// A buy zone that hides, restores and reveals the feature it guards.
#include <vector>

#include "platform/core/Object.h"
#include "progression/BuyZone.h"
#include "progression/LockedFeature.h"

class UnlockFeatureZone : public BuyZone {
public:
    // Authored.
    Engine::Ref<::LockedFeature> lockedFeature;
    // Further features revealed together with lockedFeature (a map zone may guard several).
    std::vector<Engine::Ref<::LockedFeature>> otherFeatures;

    ::LockedFeature* LockedFeature() const { return lockedFeature.Get(); }

protected:
    void FirstBuy() override;
    void Buy() override;
    void Lock() override;
};
