/*
 * Scales an object up or down with one tween.
 */
#include "stations/ScaleObject.h"

#include "platform/tween/TransformTweens.h"

void ScaleObject::ScaleTo(Engine::Vector3 scale) {
    // Two live tweens would both write the scale.
    tween.Kill();
    tween = Engine::Tweening::DOScale(transform(), scale, timeScale).SetEase(Engine::Ease::InOutSine);
}

void ScaleObject::ScaleUp() {
    ScaleTo(TargetScale);
}

void ScaleObject::ScaleDown() {
    ScaleTo(OriginalScale);
}
