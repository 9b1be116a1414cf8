#pragma once
// The base of every character the game moves itself (customers, the cashier, workers, thieves).
// A bot walks towards its target transform, re-sent to the agent every frame so a moving target
// is followed; it has reached the target within stoppingDistance² + 0.1 (squared distance) and,
// standing still, turns to the target's own orientation; and it acts on the target at most once
// per 0.1 s (CanInteraction). Its behaviour is a state machine typed to the concrete bot T.
#include <cmath>
#include <memory>

#include "bots/BotMover.h"
#include "characters/Character.h"
#include "foundation/DelayCaller.h"
#include "foundation/StateMachine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

template <typename T>
class Bot : public Character {
public:
    BotMover* Mover() const { return mover.Get(); }
    DelayCaller* Caller() const { return caller.get(); }
    StateMachine<T>* GetStateMachine() const { return stateMachine.get(); }
    Engine::Transform* Target() const { return targetMove.Get(); }

    // Creation: the character's, then the mover's callbacks, the 0.1 s caller and no target. The
    // concrete bot then makes its state machine and enters its first state.
    void Awake() override {
        Character::Awake();
        mover = GetComponent<BotMover>();
        if (BotMover* m = mover.Get()) {
            // Through the virtual slots, so a concrete bot's overrides are the ones called.
            m->OnStopMove.Add(this, &Bot::OnStopMove);
            m->OnStartMove.Add(this, &Bot::OnStartMove);
        }
        caller = std::make_unique<DelayCaller>(kInteractionDelay);
        targetMove = transform();
    }

    void Update() override {
        UpdateDestination();
        Engine::Transform* target = targetMove.Get();
        BotMover* m = mover.Get();
        Engine::Transform* self = transform();
        if (target && target != self && !(m && m->IsMoving())) {
            self->SetRotation(NLerp(self->rotation(), target->rotation(), Engine::Time::fixedDeltaTime()));
        }
        if (stateMachine) stateMachine->GetCurrentState()->LogicUpdate();
    }

    void FixedUpdate() override {
        if (stateMachine) stateMachine->GetCurrentState()->PhysicsUpdate();
    }

    virtual void OnStopMove() {
        if (CharacterAnimationController* a = animationController.Get())
            a->ChangeAnimation(CharacterAnimState::Idle);
    }
    virtual void OnStartMove() {
        if (CharacterAnimationController* a = animationController.Get())
            a->ChangeAnimation(CharacterAnimState::Run);
    }

    // None means staying in place: the target becomes the bot's own transform.
    void SetDestination(Engine::Transform* destination) {
        targetMove = destination ? destination : transform();
    }
    void UpdateDestination() {
        Engine::Transform* target = targetMove.Get();
        BotMover* m = mover.Get();
        if (target && m) m->SetDestination(target->position());
    }
    // True at most every 0.1 s, and then only within reach of the target. Reading it consumes the
    // tick whether or not the target is reached.
    bool CanInteraction() {
        if (!caller || !caller->Call()) return false;
        return isReachedTarget();
    }

    static constexpr float kInteractionDelay = 0.1f;

    // Normalised linear interpolation, along the shorter way.
    static Engine::Quaternion NLerp(Engine::Quaternion a, Engine::Quaternion b, float t) {
        t = Engine::Mathf::Clamp01(t);
        float sign = Engine::Quaternion::Dot(a, b) < 0 ? -1.0f : 1.0f;
        Engine::Quaternion r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                             a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t};
        float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        if (len <= 1e-6f) return b;
        return {r.x / len, r.y / len, r.z / len, r.w / len};
    }

protected:
    bool isReachedTarget() const {
        Engine::Transform* target = targetMove.Get();
        if (!target) return false;
        float range = mover ? mover->GetInteractableRange() : 0.1f;
        return (target->position() - transform()->position()).sqrMagnitude() < range;
    }

    Engine::Ref<BotMover> mover;
    std::unique_ptr<DelayCaller> caller;
    Engine::Ref<Engine::Transform> targetMove;
    // Written by the concrete bot.
    std::unique_ptr<StateMachine<T>> stateMachine;
};
