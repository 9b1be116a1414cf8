#pragma once
// The hat holder on a character's head: wears one copy of a hat's model at a time. The player
// wears the selected hat, the hat shop's preview model the one its tiles select, and bots with
// autoChangeRandomHat one picked at random from the catalogue.
//
// Hats are modelled in head units (HatPart), so HatRoot sits on the crown of the head scaled to
// the head's width: AnchorOnHead makes that point, and a reshaped head only has to call it again.
#include "characters/CharacterLook.h"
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

    // A "HatRoot" under `head` (whose shape is `headWidth` across, centred on it) at its crown.
    static Engine::Transform* AnchorOnHead(Engine::Transform* head, float headWidth);
    // The same on a CharacterLook body: on its head's hat anchor, sized to the head with its hair.
    static Engine::Transform* AnchorOnHead(const CharacterLook::Rig& rig);

    void Awake() override;

    // Takes off the worn hat and puts on a copy of hat's model (none: bare-headed). The copy takes
    // HatRoot's layer, so a hat put on a model posing in a screen is drawn there too.
    void ChangeHat(HatData* hat);
    // A hat chosen uniformly from the player data store's catalogue.
    void ChangeRandomHat();
};
