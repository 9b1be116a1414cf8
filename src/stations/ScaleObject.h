#pragma once
// Tweens its object between two scales: the pop of a floor highlight. A new pop turns around
// from wherever the running one has got to.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

class ScaleObject : public Engine::Behaviour {
public:
    // Authored.
    float timeScale = 0.2f;  // seconds of one pop
    Engine::Vector3 OriginalScale{1, 1, 1};
    Engine::Vector3 TargetScale{1.1f, 1.1f, 1.1f};

    void ScaleUp();
    void ScaleDown();

private:
    void ScaleTo(Engine::Vector3 scale);
    Engine::Tween tween;
};
