#pragma once
// The car at the edge of a map that takes the player to another map. Its map is unlocked the
// first time it starts. Standing in its area fills a ring over timeWait seconds; stepping out
// stops the fill (it starts over on the next entry); a full ring freezes the player, who
// vanishes, the car drives off, and then map mapIndex loads.
#include "characters/Player.h"
#include "characters/PlayerTriggers.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "stations/Car.h"
#include "ui/world/TransformFollowerUI.h"

class MapCar : public Engine::Behaviour, public IPlayerEnterTrigger, public IPlayerExitTrigger {
public:
    // Authored.
    int mapIndex = 1;
    float timeWait = 1.5f;
    Engine::Ref<Engine::Transform> popupFollowPosition;
    const Engine::Template* popupTemplate = nullptr;  // a ProgressUI template
    Engine::Ref<Car> car;

    ProgressUI* CurrentPopup() const { return currentPopup.Get(); }
    bool IsGoing() const { return isGoing; }

    void OnPlayerEnter(Player* player) override;
    void OnPlayerExit(Player* player) override;
    void Start() override;
    void OnDestroy() override;

private:
    void GoToNextMap();

    Engine::Ref<ProgressUI> currentPopup;
    Engine::Ref<Player> stayingPlayer;
    bool isGoing = false;
};
