/*
 * Replaces the running scale tween with one towards the chosen size, so two never compete.
 */
#include "zones/ScaleObject.h"

#include "platform/tween/TransformTweens.h"

void ScaleObject::ScaleUp() {
    tween.Kill();
    tween = Engine::Tweening::DOScale(transform(), targetScale, time);
}

void ScaleObject::ScaleDown() {
    tween.Kill();
    tween = Engine::Tweening::DOScale(transform(), originalScale, time);
}
