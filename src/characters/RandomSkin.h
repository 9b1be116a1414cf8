#pragma once
// Dresses a character's body in a material picked at random (customers and workers look
// different from each other). Our renderer draws flat-coloured primitives, so a material is a
// name and a colour; the drawing layer's renderer takes it through ISkinRenderer.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

struct SkinMaterial {
    std::string name;
    Engine::Color color = Engine::Color::white();
};

// The renderer being dressed.
class ISkinRenderer {
public:
    virtual ~ISkinRenderer() = default;
    virtual void SetSkinMaterial(const SkinMaterial& material) = 0;
};

class RandomSkin : public Engine::Behaviour {
public:
    // Authored.
    bool autoChangeSkin = false;
    Engine::Ref<Engine::Behaviour> skinRenderer;  // implements ISkinRenderer
    std::vector<SkinMaterial> skinMaterials;

    void Awake() override;
    // Gives the renderer a material chosen uniformly from skinMaterials.
    void ChangeRandomSkin();
};
