/*
 * Runs flights, turns and scale changes as tweens kept in three handles, and each starter kills
 * the tween in its own handle first, so two of them never drive the same property. Both kinds of
 * jump go through StartJump; the recycling jumps then replace its pulse with a shrink and pass a
 * finish that returns the object to its pool. Recyle ends whatever is still running.
 */
#include "characters/MovingObject.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

using namespace Engine;
namespace T = Engine::Tweening;

namespace {
// Peak of the jump pulse: with a time of 0.5 the body grows to 1.2 in 0.25 s and is back at 1
// after another 0.25 s.
constexpr float kPulseScale = 1.2f;
constexpr float kRecyleJumpForce = 5.0f;
}  // namespace

void MovingObject::StartJump(Vector3 targetPosition, float time, float force, Finish finish, bool local) {
    movingTween.Kill();
    scaleTween.Kill();
    if (Transform* body = mainRender.Get()) {
        // Both halves in one sequence, so killing scaleTween stops whichever half is playing and
        // the second half starts exactly when the first ends.
        float half = time * 0.5f;
        scaleTween = TweenManager::Instance()
                         .CreateSequence()
                         .Append(T::DOScale(body, kPulseScale, half).SetEase(Ease::InOutSine))
                         .Append(T::DOScale(body, 1.0f, half).SetEase(Ease::InOutSine))
                         .AsTween();
    }
    Transform* self = transform();
    // The 1 is the number of jumps, so the whole time is spent on a single arc.
    movingTween = local ? T::DOLocalJump(self, targetPosition, force, 1, time)
                        : T::DOJump(self, targetPosition, force, 1, time);
    if (finish) movingTween.OnComplete(std::move(finish));
}

void MovingObject::Jump(Vector3 targetPosition, float time, float force, Finish finish) {
    StartJump(targetPosition, time, force, std::move(finish), false);
}

void MovingObject::LocalJump(Vector3 targetPosition, float time, float force, Finish finish) {
    StartJump(targetPosition, time, force, std::move(finish), true);
}

MovingObject::Finish MovingObject::RecyleWhenLanded() {
    // The callback holds a handle, not a raw pointer, because the object may be destroyed before
    // the tween ends; it then does nothing.
    Ref<MovingObject> self(this);
    return [self] {
        if (MovingObject* o = self.Get()) o->Recyle();
    };
}

void MovingObject::WorldRecyleJump(Vector3 targetPosition, float time) {
    Jump(targetPosition, time, kRecyleJumpForce, RecyleWhenLanded());
    // Jump has just started the pulse, which would fight the shrink over the body's scale. The
    // shrink has to start after Jump, since StartJump kills scaleTween.
    scaleTween.Kill();
    if (Transform* body = mainRender.Get()) scaleTween = T::DOScale(body, 0.5f, time).SetEase(Ease::Linear);
}

void MovingObject::LocalRecyleJump(Vector3 targetPosition, float time) {
    LocalJump(targetPosition, time, kRecyleJumpForce, RecyleWhenLanded());
    scaleTween.Kill();
    if (Transform* body = mainRender.Get()) scaleTween = T::DOScale(body, 0.7f, time).SetEase(Ease::Linear);
}

void MovingObject::WorldRotate(Vector3 targetRotation, float time) {
    rotateTween.Kill();
    rotateTween = T::DORotate(transform(), targetRotation, time).SetEase(Ease::Linear);
}

void MovingObject::LocalRotate(Vector3 targetRotation, float time) {
    rotateTween.Kill();
    rotateTween = T::DOLocalRotate(transform(), targetRotation, time).SetEase(Ease::Linear);
}

void MovingObject::ScaleDownAndRecyle(float time) {
    scaleTween.Kill();
    if (Transform* body = mainRender.Get()) {
        scaleTween = T::DOScale(body, 0.0f, time).OnComplete(RecyleWhenLanded());
    } else {
        // No body to shrink: keep the timing all the same.
        scaleTween = TweenManager::Instance().DelayedCall(time, RecyleWhenLanded());
    }
}

void MovingObject::SetLocalPosition(Vector3 targetPosition) {
    // A flight left running would overwrite the new position on its next step.
    movingTween.Kill();
    transform()->SetLocalPosition(targetPosition);
}

void MovingObject::ScaleUp() {
    scaleTween.Kill();
    Transform* body = mainRender.Get();
    if (!body) return;
    // Starting from zero makes the body grow the whole way, whatever size an earlier animation
    // left.
    body->SetLocalScale(Vector3::zero());
    scaleTween = T::DOScale(body, 1.0f, timeScaleUp);
}

void MovingObject::Recyle() {
    // Read before the base call, which may change the answer. When it is false, the tweens are
    // left alone.
    bool wasOut = IsAvailable();
    RecylableObject::Recyle();
    if (!wasOut) return;
    movingTween.Kill();
    rotateTween.Kill();
    // Completed rather than killed: a recycle jump's shrink ends in the same frame as its landing,
    // and the body is left at the size it was heading for.
    scaleTween.Complete();
}
