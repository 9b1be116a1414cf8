#pragma once
// The trigger on the player's net: shown with the net while a thief runs off with money, it
// reports the thief it touches.
#include "characters/ICatchableThief.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class ThiefCatcher : public Engine::Behaviour {
public:
    // Authored: the net model.
    Engine::Ref<Engine::GameObject> net;

    Engine::Event<ICatchableThief*> OnThiefCaught;

    // Shows or hides the net and switches the catcher's own object (and its trigger) on or off.
    void Active(bool isActive);

    void OnTriggerEnter(Engine::Collider* other) override;
};
