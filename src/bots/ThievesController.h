#pragma once
// The mart's occasional thief, a service of the map scene. Once the coins earned in the map reach
// coinUsedToAppear and a desk's money heap is rich enough (MartManager::GetRichestCashierDesk),
// a thief comes as soon as the countdown has run out: it appears at the point nearest that desk
// and steals there (ThiefBot). One thief at a time; when it vanishes, caught or escaped, the
// countdown starts again from spawnDelayTime. The countdown keeps falling below zero while no
// thief can come, so the first moment one can, it does. It is saved at quit under
// "SPAWN_THIEF_TIME_REMAINING" + UniqueID and read at the first frame; a thief present at quit is
// not saved.
#include <string>
#include <vector>

#include "bots/ThiefBot.h"
#include "characters/ICatchableThief.h"
#include "foundation/Service.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

class CashierDesk;

class ThievesController : public Service {
public:
    // Authored.
    int coinUsedToAppear = 0;      // coins earned in the map before thieves come
    float spawnDelayTime = 60.0f;  // seconds from one thief's end to the next one's earliest arrival
    const Engine::Template* thiefTemplate = nullptr;
    std::vector<Engine::Ref<Engine::Transform>> positions;  // where thieves appear and run to

    // Raised when a thief starts running off with money, and when one got away with it.
    static inline Engine::Event<>& OnThiefAppear = ThiefAlarms::OnThiefAppear;
    static inline Engine::Event<>& OnThiefEscape = ThiefAlarms::OnThiefEscape;
    // Raised right after a thief was sent to a desk (the run report follows thieves by it).
    static inline Engine::Event<ThiefBot*> OnThiefSpawn;

    // A point of `positions`, drawn uniformly; none without points.
    Engine::Transform* GetEscapePosition() const;
    // The point of `positions` nearest the desk's thief place (the first on a tie).
    Engine::Transform* NearestPos(CashierDesk* desk) const;

    bool IsThiefStaying() const { return isThiefStaying; }
    float RemainingTimeToSpawn() const { return remainingTimeToSpawn; }
    ThiefBot* CurrentThief() const { return currentThief.Get(); }
    std::string SaveKey() const;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    void SpawnThief(CashierDesk* desk);
    void OnThiefDisapear();

    bool isThiefStaying = false;
    float remainingTimeToSpawn = 0;
    Engine::Ref<ThiefBot> currentThief;
};
