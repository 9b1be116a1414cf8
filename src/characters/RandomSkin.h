#pragma once
// Dresses a character's body in a material picked at random (customers and workers look
// different from each other). Our renderer draws flat-coloured primitives, so a material is a
// name and a colour; the drawing layer's renderer takes it through ISkinRenderer.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/scene/MeshRenderer.h"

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

// Dresses meshes of one material (a shirt's torso and sleeves): its colour becomes theirs.
class MeshSkinRenderer : public Engine::Behaviour, public ISkinRenderer {
public:
    std::vector<Engine::Ref<Engine::MeshRenderer>> targets;
    void SetSkinMaterial(const SkinMaterial& material) override {
        for (auto& t : targets)
            if (Engine::MeshRenderer* r = t.Get()) r->color = material.color;
    }
};

class RandomSkin : public Engine::Behaviour {
public:
    // Looks are drawn from a generator of their own, so dressing characters never shifts the
    // game's draws (what customers want, where thieves go): the same seed plays the same game
    // whatever the characters wear.
    static Engine::RandomGenerator& Looks();

    // Authored.
    bool autoChangeSkin = false;
    Engine::Ref<Engine::Behaviour> skinRenderer;  // implements ISkinRenderer
    std::vector<SkinMaterial> skinMaterials;

    void Awake() override;
    // Gives the renderer a material chosen uniformly from skinMaterials.
    void ChangeRandomSkin();
};
