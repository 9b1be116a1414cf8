#pragma once
// The desk's worker: half a second of real time after it comes to life it walks to its place
// behind the desk, and from the first time it stands there the desk serves without the player.
#include "bots/Bot.h"
#include "foundation/BaseState.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "stations/WorkPlace.h"

class CashierBot : public Bot<CashierBot> {
public:
    // Authored.
    Engine::Ref<CashierWorkPlace> workPlace;

    CashierWorkPlace* WorkPlace() const { return workPlace.Get(); }

    // Creation: the bot's, the state machine, and the delayed start of CashingState.
    void Awake() override;
    void OnDestroy() override;

    static constexpr float kStartDelay = 0.5f;

private:
    Engine::Tween startCall;
};

class CashingState : public BaseState<CashierBot> {
public:
    void Enter() override;
    void LogicUpdate() override;
};
