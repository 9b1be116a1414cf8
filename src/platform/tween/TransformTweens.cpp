/*
 * Builds tweens that drive a transform's position, rotation or scale. The shortcuts share one
 * shape: wrap a getter and a setter around a handle to the transform, pass them to the manager's
 * factory for that motion (To, Jump, Path, RotateEuler or Shake), then send the new tween through
 * Bind. The caller gets the bound tween back and can go on configuring it.
 */
#include "platform/tween/TransformTweens.h"

namespace Engine::Tweening {
namespace {
TweenManager& M() {
    return TweenManager::Instance();
}

// Tags the tween with the raw pointer, which serves only as an identity, and adds a liveness check
// that asks the handle instead of the pointer. A shortcut that skipped Bind would make a tween
// that DOKill cannot find by its transform and that does not end with it.
Tween Bind(Tween tw, Transform* t) {
    Ref<Transform> ref(t);
    return tw.SetTarget(t).SetLiveness([ref] { return static_cast<bool>(ref); });
}

// Getters and setters hold a handle, not the pointer: the liveness check runs first, but a
// handle keeps even a stray call harmless.
TweenGetter<Vector3> Get(Transform* t, Vector3 (Transform::*fn)() const) {
    Ref<Transform> ref(t);
    return [ref, fn] { return ref ? ((*ref).*fn)() : Vector3{}; };
}
TweenSetter<Vector3> Set(Transform* t, void (Transform::*fn)(Vector3)) {
    Ref<Transform> ref(t);
    return [ref, fn](Vector3 v) {
        if (ref) ((*ref).*fn)(v);
    };
}
}  // namespace

Tween DOMove(Transform* t, Vector3 end, float duration) {
    return Bind(M().To(Get(t, &Transform::position), Set(t, &Transform::SetPosition), end, duration), t);
}
Tween DOLocalMove(Transform* t, Vector3 end, float duration) {
    return Bind(
        M().To(Get(t, &Transform::localPosition), Set(t, &Transform::SetLocalPosition), end, duration), t);
}
Tween DOJump(Transform* t, Vector3 end, float power, int jumps, float duration) {
    return Bind(
        M().Jump(Get(t, &Transform::position), Set(t, &Transform::SetPosition), end, power, jumps, duration),
        t);
}
Tween DOLocalJump(Transform* t, Vector3 end, float power, int jumps, float duration) {
    return Bind(M().Jump(Get(t, &Transform::localPosition), Set(t, &Transform::SetLocalPosition), end, power,
                         jumps, duration),
                t);
}
Tween DOLocalPath(Transform* t, std::span<const Vector3> waypoints, float duration) {
    return Bind(M().Path(Get(t, &Transform::localPosition), Set(t, &Transform::SetLocalPosition), waypoints,
                         duration),
                t);
}
Tween DOPath(Transform* t, std::span<const Vector3> waypoints, float duration) {
    return Bind(M().Path(Get(t, &Transform::position), Set(t, &Transform::SetPosition), waypoints, duration),
                t);
}
Tween DORotate(Transform* t, Vector3 endEuler, float duration) {
    // RotateEuler is used instead of To because plain interpolation from 350 to 10 degrees would
    // turn back through 340 degrees, where the short way is 20.
    return Bind(M().RotateEuler(Get(t, &Transform::eulerAngles), Set(t, &Transform::SetEulerAngles), endEuler,
                                duration),
                t);
}
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration) {
    return Bind(M().RotateEuler(Get(t, &Transform::localEulerAngles), Set(t, &Transform::SetLocalEulerAngles),
                                endEuler, duration),
                t);
}
Tween DORotateQuaternion(Transform* t, Quaternion end, float duration) {
    // Get and Set are typed for Vector3, so the quaternion channel has its own lambdas with the
    // same guard; a dead handle reads as the identity rotation.
    Ref<Transform> ref(t);
    return Bind(M().To([ref] { return ref ? ref->rotation() : Quaternion::identity(); },
                       [ref](Quaternion q) {
                           if (ref) ref->SetRotation(q);
                       },
                       end, duration),
                t);
}
Tween DOScale(Transform* t, Vector3 end, float duration) {
    return Bind(M().To(Get(t, &Transform::localScale), Set(t, &Transform::SetLocalScale), end, duration), t);
}
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    // The shake moves the local position, so it plays relative to the parent even while the parent
    // itself moves.
    return Bind(M().Shake(Get(t, &Transform::localPosition), Set(t, &Transform::SetLocalPosition), duration,
                          strength, vibrato, randomness, fadeOut),
                t);
}

}  // namespace Engine::Tweening
