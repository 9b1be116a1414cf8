#pragma once
// Tweens its object between an original and a target scale: the pop of a highlight.
#include "platform/core/Behaviour.h"
#include "platform/tween/Tween.h"

class ScaleObject : public Engine::Behaviour {
public:
    float originalScale = 1.0f;
    float targetScale = 1.1f;
    float time = 0.2f;

    void ScaleUp();
    void ScaleDown();

private:
    Engine::Tween tween;
};
