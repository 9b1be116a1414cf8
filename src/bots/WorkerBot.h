#pragma once
// A hired hand that carries for the player. It loops through three states: it fills its own
// carrier at a machine's or crate's output, stocks the nearest shelf or machine input of its
// group that takes a kind it carries, and, when nothing has taken anything for a while, throws
// the rest into the mart's recycle bin. Its group (WorkerManager) says which places are its; it
// does not coordinate with other workers or the player. Nothing of it is saved: a worker starts
// empty-handed every time its map loads.
#include "bots/Bot.h"
#include "bots/WorkerManager.h"
#include "foundation/BaseState.h"
#include "platform/core/Object.h"
#include "stations/WorkPlace.h"

class WorkerBot : public Bot<WorkerBot> {
public:
    // Authored.
    Engine::Ref<WorkerManager> manager;

    WorkerManager* Manager() const { return manager.Get(); }
    ProductWorkPlace* WorkPlaceTarget() const { return workPlaceTarget.Get(); }
    void SetWorkPlaceTarget(ProductWorkPlace* place) { workPlaceTarget = place; }
    RecyleBinWorkPlace* TargetRecyleBin() const { return targetRecyleBin.Get(); }
    void SetTargetRecyleBin(RecyleBinWorkPlace* place) { targetRecyleBin = place; }

    // First frame: the state machine, starting with collecting.
    void Start() override;

private:
    Engine::Ref<ProductWorkPlace> workPlaceTarget;
    Engine::Ref<RecyleBinWorkPlace> targetRecyleBin;
};

// Every worker state picks a new target when entered.
class WorkerBotBaseState : public BaseState<WorkerBot> {
public:
    void Enter() override;
    virtual void GetNewTarget() {}
};

// Takes one product per interaction check at an output place until the carrier is full or 10 s
// pass without a take; an emptied place sends it to another one.
class CollectingState : public WorkerBotBaseState {
public:
    void Enter() override;
    void GetNewTarget() override;
    void LogicUpdate() override;

    float lastTimeActing = 0;
    float maxTimeShelving = 10;
};

// Puts one product per interaction check into the nearest input place taking a carried kind,
// moving on when that place is full or the kind runs out; 15 s without a place with room sends
// it to the bin.
class ShelvingState : public WorkerBotBaseState {
public:
    void Enter() override;
    void GetNewTarget() override;
    void LogicUpdate() override;

    float lastTimeActing = 0;
    float maxTimeShelving = 15;
};

// Throws the newest carried product into the nearest recycle bin, one per interaction check,
// until the carrier is empty.
class RecylingState : public WorkerBotBaseState {
public:
    void Enter() override;
    void GetNewTarget() override;
    void LogicUpdate() override;
};
