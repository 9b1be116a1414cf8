#include "characters/RandomSkin.h"

#include "platform/core/Random.h"

void RandomSkin::Awake() {
    if (autoChangeSkin) ChangeRandomSkin();
}

void RandomSkin::ChangeRandomSkin() {
    auto* renderer = dynamic_cast<ISkinRenderer*>(skinRenderer.Get());
    if (!renderer || skinMaterials.empty()) return;
    renderer->SetSkinMaterial(
        skinMaterials[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(skinMaterials.size())))]);
}
