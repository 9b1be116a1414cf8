/*
 * Schedules the cashier's one state from Awake; the state sends the bot to its slot on entry and
 * then, on each update in which the bot can interact, tells the desk to turn its cashier on.
 */
#include "bots/CashierBot.h"

#include "platform/tween/TweenManager.h"
#include "stations/CashierDesk.h"

void CashierBot::Awake() {
    Bot::Awake();
    stateMachine = std::make_unique<StateMachine<CashierBot>>(this);
    // The delayed call holds a Ref, not a bare pointer, and checks it on firing, since the bot may
    // be gone by then.
    Engine::Ref<CashierBot> self(this);
    startCall = Engine::TweenManager::Instance().DelayedCall(
        kStartDelay,
        [self] {
            if (CashierBot* bot = self.Get()) bot->GetStateMachine()->ChangeState<CashingState>();
        },
        true);
}

void CashierBot::OnDestroy() {
    startCall.Kill();
}

void CashingState::Enter() {
    BaseState::Enter();
    CashierWorkPlace* place = owner->WorkPlace();
    owner->SetDestination(place ? place->WorkerSlot() : nullptr);
}

void CashingState::LogicUpdate() {
    BaseState::LogicUpdate();
    if (!owner->CanInteraction()) return;
    CashierWorkPlace* place = owner->WorkPlace();
    if (::CashierDesk* desk = place ? place->CashierDesk() : nullptr) desk->TurnOnCashier();
}
