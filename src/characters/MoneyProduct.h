#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
// A money piece: shows at full size at once and credits one coin when the player collects it.
#include "characters/Product.h"

class MoneyProduct : public Product {
public:
    void Init(Engine::Vector3 startPosition, Engine::Vector3 startRotation) override;
    // One coin to the purse and to the current map's earned total.
    void OnPlayerCollect() override;

    std::vector<Engine::AudioClipPtr> collectSound;  // authored: one plays at random per piece collected
};
