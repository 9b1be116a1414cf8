/*
 * Picks one of the authored materials and hands it to the skin renderer, on waking if
 * autoChangeSkin is set.
 */
#include "characters/RandomSkin.h"

#include "platform/core/Random.h"

Engine::RandomGenerator& RandomSkin::Looks() {
    // The fixed seed makes the sequence of looks repeat from run to run.
    static Engine::RandomGenerator generator(0x5EEDC0DE);
    return generator;
}

void RandomSkin::Awake() {
    if (autoChangeSkin) ChangeRandomSkin();
}

void RandomSkin::ChangeRandomSkin() {
    auto* renderer = dynamic_cast<ISkinRenderer*>(skinRenderer.Get());
    if (!renderer || skinMaterials.empty()) return;
    renderer->SetSkinMaterial(
        skinMaterials[static_cast<size_t>(Looks().Range(0, static_cast<int>(skinMaterials.size())))]);
}
