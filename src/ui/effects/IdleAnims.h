#pragma once
// Idle motion for icons, labels and backgrounds: each starts by itself and loops until stopped,
// almost all on the unscaled clock so they keep moving while the game is paused.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// A background that scrolls down by its own height and jumps back, for ever.
class BGLoop : public Engine::Behaviour {
public:
    float timeMove = 0;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Tween tween;
};

// Bobs up and down by `distance` around where it starts, each way in `timeDo`; either may be drawn
// at random from its range.
class UpDownAnimation : public Engine::Behaviour {
public:
    float distance = 0.1f;
    float timeDo = 1;
    bool randomDistance = false;
    float distantRandom1 = 0.05f, distantRandom2 = 0.15f;
    bool randomTime = false;
    float timeRandom1 = 0.3f, timerandom2 = 0.7f;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Sequence sequence;
};

// Turns by `targetRotate` degrees about the world axes every `time` seconds, for ever.
class RotateAnim : public Engine::Behaviour {
public:
    Engine::Vector3 targetRotate{0, 0, 360};
    float time = 5;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Tween tween;
};

// A needle swinging between +89 and -89 degrees about z; restarts from +89 whenever enabled.
class ClockWiseAnimation : public Engine::Behaviour {
public:
    float timeDo = 0.5f;
    Engine::Ref<Engine::UI::RectTransform> rect;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void StopClock();
    // A multiplier read off where the needle points: 5 near one end, 2 near the other.
    int GetMultiplyByAngle() const;

private:
    Engine::Sequence sequence;
};

// A squashed hop: up by MoveDistance while unsquashing, back down while squashing again, for ever.
class NotificationAnim : public Engine::Behaviour {
public:
    bool autoPlay = false;
    float TimeMove = 0.5f;
    float MoveDistance = 10;
    Engine::Vector3 OriginalScale{2, 0.5f, 1};
    Engine::Vector3 TargetScale{1, 1, 1};
    Engine::Ease MoveEase = Engine::Ease::OutBack;
    Engine::Ease ScaleEase = Engine::Ease::OutQuad;
    // Carried; nothing reads them.
    Engine::Vector3 stretchScale, stretchScale2, normalScale{1, 1, 1}, squashUp;
    float TimeDelay = 0.5f;

    void Awake() override;
    void OnDestroy() override;
    void PlayEffect();
    void StopEffect();

private:
    Engine::Vector3 home;
    Engine::Sequence sequence;
};

// "Loading", "Loading.", "Loading.." ... : the prefix and 0..loop repeats of the pattern, one step
// every `time` seconds of game time, from the start whenever enabled.
class LoadingTextAnim : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Text> mainText;
    std::string prefix;
    std::string parttern;
    int loop = 3;
    float time = 0;
    void OnEnable() override;

private:
    Engine::Routine Run();
};

// Breathes a world sprite's alpha between `fade` and `fadeFull`, `loop` times (-1: for ever).
class FadingSpriteRenderer : public Engine::Behaviour {
public:
    bool isAutoPlay = false;
    Engine::Ref<Engine::MeshRenderer> mainSR;
    float timeDo = 1, timeDo2 = 1;
    float fadeFull = 1, fade = 0.5f;
    int loop = -1;
    bool isCollide = false;  // carried; nothing reads it
    void Start() override;
    void OnDestroy() override;
    void PlayEffect(int loops);
    void StopEffect();
};

// Swells to targetScale and back, for ever; starts the first time it is enabled.
class ScaleAnim : public Engine::Behaviour {
public:
    bool autoPlay = true;
    Engine::Vector3 originalScale{1, 1, 1};
    Engine::Vector3 targetScale{1, 1, 1};
    float time = 0.7f, time2 = 0.4f;
    void OnEnable() override;
    void OnDestroy() override;
    void PlayAnim();
    void StopAnim();

private:
    bool played = false;
    Engine::Sequence sequence;
};

// A squash-and-stretch bounce of shrinking swings, then a rest; loops on the unscaled clock, or
// plays once on the game clock without Loop. Starts the first time it is enabled.
class BouncingAnim : public Engine::Behaviour {
public:
    bool autoPlay = true;
    bool Loop = true;
    float originalScale = 1;
    float delayTimePerLoop = 2;
    float softScale = 1.5f;
    int numberOfBounc = 4;
    float startBouncPower = 0.5f;
    float firstBouncTime = 0.2f;
    void OnEnable() override;
    void OnDestroy() override;
    void PlayAnim();
    void StopAnim();
    // Every field back to its default, and it may play again.
    void AutoSetUp();

private:
    bool played = false;
    Engine::Sequence xSequence, ySequence;
};
