/*
 * Carries one pooled thief through a theft and holds the tools its states work with. SetStealDesk
 * resets what the last theft left and enters StealingState; the states poll CanReachInteraction
 * and call the marker, sound and agent helpers; Recyle ends the theft. CanReachInteraction relies
 * on the standstill time that Update counts.
 */
#include "bots/ThiefBot.h"

#include "audio/AudioManager.h"
#include "bots/ThiefBotStates.h"
#include "characters/EmojiBubble.h"
#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "stations/CashierDesk.h"

using namespace Engine;

void ThiefBot::Awake() {
    Bot::Awake();
    stateMachine = std::make_unique<StateMachine<ThiefBot>>(this);
}

void ThiefBot::OnSpawn() {
    Bot::OnSpawn();
}

void ThiefBot::Update() {
    // Standing still counts only while it walks: not while the camera shows it (agent off).
    BotMover* m = Mover();
    NavMeshAgent* agent = m ? m->Agent() : nullptr;
    const bool walking = agent && agent->isActiveAndEnabled();
    // One moving frame, or the agent going off, drops the count to 0: 1.4 s still, a step, then
    // 1.4 s still does not reach kGiveUpSeconds.
    stillSeconds = walking && !m->IsMoving() ? stillSeconds + Time::deltaTime() : 0.0f;
    Bot::Update();
}

bool ThiefBot::CanReachInteraction() {
    if (!caller || !caller->Call()) return false;
    return isReachedTarget() || stillSeconds >= kGiveUpSeconds;
}

void ThiefBot::SetStealDesk(CashierDesk* desk) {
    // Raised before the state changes, so a camera callback kept from the last theft no longer
    // matches.
    ++theft;
    stealDesk = desk;
    // Time left over from the last theft could otherwise pass for arrival at the new desk.
    stillSeconds = 0;
    isCaught = false;
    SetAgentEnabled(true);
    desiredAmount = kStealAmount;
    ChangeCarryingState(CarryingState::None);
    SetDestination(desk ? desk->ThiefSlot() : nullptr);
    stateMachine->ChangeState<StealingState>();
    if (BotMover* m = Mover())
        if (NavMeshAgent* agent = m->Agent()) agent->SetSpeed(Random::Range(minSpeed, maxSpeed));
}

void ThiefBot::OnCaught() {
    stateMachine->ChangeState<CaughtState>();
}

void ThiefBot::OnStartMove() {
    if (!isCaught) Bot::OnStartMove();
}

void ThiefBot::OnStopMove() {
    if (!isCaught) Bot::OnStopMove();
}

void ThiefBot::SetAgentEnabled(bool enabled) {
    if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(enabled);
}

void ThiefBot::ShowMarker() {
    // Only one marker is remembered; without this, a second call would lose the first and leave it
    // on screen.
    HideMarker();
    IEmojiBubbleLayer* layer = EmojiBubbles::Layer();
    if (!layer || !markerTemplate) return;
    marker = layer->SpawnControlPositionUI(markerTemplate,
                                           markerFollowTarget ? markerFollowTarget.Get() : transform());
}

void ThiefBot::HideMarker() {
    if (RecylableObject* m = marker.Get()) m->Recyle();
    marker = nullptr;
}

void ThiefBot::SpawnEffect(const Template* effect, Vector3 at) const {
    if (PoolObjects* pool = PoolObjects::Ins(); pool && effect) pool->SpawnObject(effect, at);
}

void ThiefBot::PlayCaughtEffect() {
    SpawnEffect(caughtEffect, transform()->position());
    if (AudioManager* audio = AudioManager::Ins(); audio && caughtSound) audio->PlaySFX(caughtSound);
}

void ThiefBot::PlayAlarm() const {
    if (AudioManager* audio = AudioManager::Ins(); audio && alarmSound) audio->PlaySFX(alarmSound);
}

void ThiefBot::Recyle() {
    // A second call before the next spawn would raise OnDisapear again for a thief already gone.
    if (!IsAvailable()) return;
    // Taken while the thief is still out, because the effect is spawned last, after
    // Character::Recyle.
    const Vector3 at = transform()->position();
    Character::Recyle();
    HideMarker();
    SetAgentEnabled(false);
    OnDisapear.Invoke();
    SpawnEffect(disapearEffect, at);
}
