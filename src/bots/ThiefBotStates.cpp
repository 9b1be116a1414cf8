/*
 * Holds the steps of a theft: StealingState takes the money and hands over to EscapingState, which
 * ends with Recyle, while CaughtState comes in through ThiefBot::OnCaught. The two walking states
 * act only when CanReachInteraction passes; a step that can't finish returns and is tried again at
 * a later check. The states declare no data of their own, so what they share lies in the ThiefBot.
 */
#include "bots/ThiefBotStates.h"

#include "bots/ThiefBot.h"
#include "bots/ThievesController.h"
#include "characters/Product.h"
#include "foundation/ServiceLocator.h"
#include "progression/tutorial/TutorialFocus.h"
#include "stations/CashierDesk.h"
#include "stations/MoneyContainer.h"

// ---- stealing -------------------------------------------------------------------------------

void StealingState::LogicUpdate() {
    ThiefBotBaseState::LogicUpdate();
    if (!owner->CanReachInteraction()) return;
    CashierDesk* desk = owner->StealDesk();
    MoneyContainer* heap = desk ? desk->MoneyContainer() : nullptr;
    if (!heap) return;
    // All or nothing: a heap with fewer pieces keeps them and the thief asks again.
    auto pieces = heap->PopLastObjects(owner->DesiredAmount());
    if (!pieces) return;
    if (StackCollector* bag = owner->Collector())
        for (Product* piece : *pieces) bag->Collect(piece);
    owner->GetStateMachine()->ChangeState<EscapingState>();
}

// ---- escaping -------------------------------------------------------------------------------

void EscapingState::Enter() {
    ThiefBotBaseState::Enter();
    owner->ChangeEmoji(EmojiType::Stolen);
    owner->ShowMarker();
    owner->PlayAlarm();
    // Must come before the visit: with no focus, finish runs at once and turns the agent on, and
    // switching it off afterwards would leave the thief standing.
    owner->SetAgentEnabled(false);
    // It walks on once the camera has shown it; a visit that ends after this theft is over (the
    // thief caught and reused meanwhile) must not wake the next one.
    Engine::Ref<ThiefBot> self(owner);
    // Kept by value: if theft 3 started the visit and the object is already on theft 4, finish
    // does nothing.
    const int theft = owner->Theft();
    auto finish = [self, theft] {
        ThiefBot* thief = self.Get();
        if (thief && thief->Theft() == theft && !thief->IsCaught()) thief->SetAgentEnabled(true);
    };
    if (TutorialFocus* focus = owner->TutorialFocus())
        focus->Show(finish);
    else
        finish();
    auto* controller = ServiceLocator::Instance()->GetService<ThievesController>(false);
    owner->SetDestination(controller ? controller->GetEscapePosition() : nullptr);
    ThievesController::OnThiefAppear.Invoke();
}

void EscapingState::LogicUpdate() {
    ThiefBotBaseState::LogicUpdate();
    if (!owner->CanReachInteraction()) return;
    // Arrival waits for the camera, or a thief already standing at its way out would vanish during
    // the visit.
    if (TutorialFocus* focus = owner->TutorialFocus(); focus && focus->IsShowing()) return;
    owner->HideEmoji();
    if (StackCollector* bag = owner->Collector()) bag->Clear();
    ThievesController::OnThiefEscape.Invoke();
    owner->Recyle();
}

// ---- caught ---------------------------------------------------------------------------------

void CaughtState::Enter() {
    ThiefBotBaseState::Enter();
    owner->HideEmoji();
    owner->HideMarker();
    owner->SetDestination(nullptr);
    if (BotMover* m = owner->Mover()) m->StopMove();
    // Set after StopMove, so a stop reported from there can still reach Bot::OnStopMove; from here
    // on the thief ignores both move callbacks.
    owner->SetIsCaught(true);
    owner->PlayCaughtEffect();
}
