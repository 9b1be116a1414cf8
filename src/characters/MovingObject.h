#pragma once
// Everything that flies: products, money pieces, flying coins. One position, one scale and one
// rotation tween run at a time; starting one kills the running one of its kind without completing
// it, so the replaced tween's `finish` never runs. Scale animations act on the visible body
// (mainRender), never on the object itself.
#include "foundation/RecylableObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

class MovingObject : public RecylableObject {
public:
    using Finish = Engine::TweenCallback;

    // Authored: the visible body.
    Engine::Ref<Engine::Transform> mainRender;
    // Seconds of the grow-in animation.
    static constexpr float timeScaleUp = 0.5f;

    // World-space arc of height `force` with a scale pulse of the body; `finish` (may be empty)
    // runs when the arc lands.
    void Jump(Engine::Vector3 targetPosition, float time, float force, Finish finish = {});
    // The same in the parent's local space.
    void LocalJump(Engine::Vector3 targetPosition, float time, float force, Finish finish = {});
    // World jump of height 5; the body shrinks to half size and the object goes back to its pool
    // when it lands.
    void WorldRecyleJump(Engine::Vector3 targetPosition, float time);
    // Local jump of height 5; the body shrinks to 0.7 and the object goes back when it lands.
    void LocalRecyleJump(Engine::Vector3 targetPosition, float time);
    // Turns to the Euler angles (degrees) in world / local space, linear, the shortest way.
    void WorldRotate(Engine::Vector3 targetRotation, float time);
    void LocalRotate(Engine::Vector3 targetRotation, float time);
    // Shrinks the body to nothing, then back to the pool.
    void ScaleDownAndRecyle(float time);
    // Stops any position animation and places the object at once.
    void SetLocalPosition(Engine::Vector3 targetPosition);

    // Also stops the flight and the turn, and finishes the scale animation: a pooled copy must not
    // be moved, or recycled again, by a flight that started before it went back.
    void Recyle() override;

    bool IsMoving() const { return movingTween.IsActive(); }
    bool IsScaling() const { return scaleTween.IsActive(); }
    bool IsRotating() const { return rotateTween.IsActive(); }

protected:
    // Grows the body from nothing to full size in timeScaleUp seconds.
    void ScaleUp();

    Engine::Tween movingTween;
    Engine::Tween scaleTween;
    Engine::Tween rotateTween;

private:
    void StartJump(Engine::Vector3 targetPosition, float time, float force, Finish finish, bool local);
    Finish RecyleWhenLanded();
};
