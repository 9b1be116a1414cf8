#pragma once
// Turns what a character does (CharacterAnimState) and what it holds (CarryingState) into the
// animator's integer parameters and its change trigger. A state change fires the trigger only
// when the state differs; a carrying change fires it every time, so the pose is re-entered.
#include "characters/AnimationEventTrigger.h"
#include "characters/CharacterAnimState.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class CharacterAnimationController : public Engine::Behaviour {
public:
    // Finds the animator and the event trigger on the same object; the parameter hashes.
    void Awake() override;

    void ChangeAnimation(CharacterAnimState state);
    void ChangeCarryingState(CarryingState carryingState);
    // Back to the pose of a body just built: idle, parameters cleared, the default clip from its
    // start (a pooled body put on again).
    void Restart();

    CharacterAnimState CurrentState() const { return currentState; }
    Engine::Animator* GetAnimator() const { return animator.Get(); }
    AnimationEventTrigger* EventTrigger() const { return eventTrigger.Get(); }

private:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<AnimationEventTrigger> eventTrigger;
    CharacterAnimState currentState = CharacterAnimState::Idle;
    int stateKeyHash = 0;
    int carryStateKeyHash = 0;
    int onChangeStateKeyHash = 0;
};
