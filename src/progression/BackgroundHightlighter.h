#pragma once
// A trigger that grows a highlight while the player stands in it. Looks only.
#include "characters/PlayerTriggers.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "stations/ScaleObject.h"

class BackgroundHightlighter : public Engine::Behaviour,
                               public IPlayerEnterTrigger,
                               public IPlayerExitTrigger {
public:
    Engine::Ref<ScaleObject> bgObject;

    void Awake() override;
    void OnPlayerEnter(Player* player) override;
    void OnPlayerExit(Player* player) override;
};
