#pragma once
// The hat holder on a character's head: wears one copy of a hat's model at a time. The player
// wears the selected hat; the hat shop's preview model and bots with autoChangeRandomHat wear
// one picked at random from the catalogue.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class HatData;

class PlayerSkinController : public Engine::Behaviour {
public:
    // Authored.
    bool autoChangeRandomHat = false;
    Engine::Ref<Engine::Transform> HatRoot;  // the attachment point on the head

    // The hat now worn, or empty.
    Engine::Ref<Engine::GameObject> CurrentHat;

    void Awake() override;

    // Takes off the worn hat and puts on a copy of hat's model (none: bare-headed).
    void ChangeHat(HatData* hat);
    // A hat chosen uniformly from the player data store's catalogue.
    void ChangeRandomHat();
};
