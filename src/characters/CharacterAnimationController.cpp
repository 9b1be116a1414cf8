/*
 * Looks up the animator and the parameter hashes once in Awake, then writes each requested state
 * as an integer followed by the change trigger. Without an animator the writes are skipped, though
 * the current state is still recorded.
 */
#include "characters/CharacterAnimationController.h"

#include "characters/AnimationEventTrigger.h"
#include "platform/core/GameObject.h"

void CharacterAnimationController::Awake() {
    animator = GetComponent<Engine::Animator>();
    eventTrigger = GetComponent<AnimationEventTrigger>();
    stateKeyHash = Engine::Animator::StringToHash(CharacterAnimationKey::StateType);
    carryStateKeyHash = Engine::Animator::StringToHash(CharacterAnimationKey::CarryState);
    onChangeStateKeyHash = Engine::Animator::StringToHash(CharacterAnimationKey::OnChangeState);
}

void CharacterAnimationController::ChangeAnimation(CharacterAnimState state) {
    if (state == currentState) return;
    currentState = state;
    if (Engine::Animator* a = animator.Get()) {
        a->SetInteger(stateKeyHash, static_cast<int>(state));
        a->SetTrigger(onChangeStateKeyHash);
    }
}

void CharacterAnimationController::ChangeCarryingState(CarryingState carryingState) {
    if (Engine::Animator* a = animator.Get()) {
        a->SetInteger(carryStateKeyHash, static_cast<int>(carryingState));
        a->SetTrigger(onChangeStateKeyHash);
    }
}

void CharacterAnimationController::Restart() {
    // Reset together with the animator: a stale state here would make ChangeAnimation drop the
    // next request for that same state as unchanged.
    currentState = CharacterAnimState::Idle;
    if (Engine::Animator* a = animator.Get()) a->Rewind();
}
