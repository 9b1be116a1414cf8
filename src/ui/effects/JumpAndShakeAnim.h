#pragma once
// An attention grabber for a button or icon: it stretches, hops up, wags left and right, drops
// back, squashes, rests `timeDelay` and goes again, on real time. The routine runs on the utility
// library's long-lived host and ends with the component.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"

class JumpAndShakeAnim : public Engine::Behaviour {
public:
    bool autoPlay = false;
    Engine::Vector3 stretchScale{2, 0.5f, 1};
    Engine::Vector3 stretchScale2{1.428571f, 0.7f, 1};
    Engine::Vector2 step1Pivot{0.5f, 0.2f};
    Engine::Vector2 step2Pivot{0.5f, 0.5f};
    float moveDistance = 15;
    float shakeAngle = 15;
    Engine::Vector3 normalScale{1, 1, 1};
    float timeStretch = 0.2f, timeStretch2 = 0.1f;
    float timeDelay = 2;
    float timeMove = 0.2f, timeMove2 = 0.1f;
    float timeShake = 0.1f;
    Engine::Ease moveUpEase = Engine::Ease::OutQuad;
    Engine::Ease moveDownEase = Engine::Ease::OutQuad;

    void Awake() override;
    void OnDestroy() override;
    void PlayEffect();
    void StopEffect();
    bool IsPlaying() const { return static_cast<bool>(routine); }

private:
    Engine::Routine Run();
    Engine::Vector3 home;
    Engine::Vector2 homePivot{0.5f, 0.5f};
    Engine::RoutineHandle routine;
};
