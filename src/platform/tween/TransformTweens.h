#pragma once
// Tween shortcuts for transforms: each tween targets the transform (so Kill(transform) stops it)
// and dies silently with it, so a tween never writes into a destroyed object.
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace Engine::Tweening {

Tween DOMove(Transform* t, Vector3 end, float duration);
Tween DOLocalMove(Transform* t, Vector3 end, float duration);
Tween DOJump(Transform* t, Vector3 end, float power, int jumps, float duration);
Tween DOLocalJump(Transform* t, Vector3 end, float power, int jumps, float duration);
Tween DOLocalPath(Transform* t, std::span<const Vector3> waypoints, float duration);
Tween DOPath(Transform* t, std::span<const Vector3> waypoints, float duration);
// Euler angles in degrees, each axis turning the shortest way.
Tween DORotate(Transform* t, Vector3 endEuler, float duration);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration);
Tween DORotateQuaternion(Transform* t, Quaternion end, float duration);
Tween DOScale(Transform* t, Vector3 end, float duration);
inline Tween DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vector3{end, end, end}, duration);
}
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
inline Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true) {
    return DOShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// Kills every tween on the transform without completing them.
inline int DOKill(Transform* t) {
    return TweenManager::Instance().Kill(t);
}

}  // namespace Engine::Tweening
