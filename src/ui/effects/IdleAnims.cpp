/*
 * Drives idle motion by building a looping tween or sequence when a component starts, is enabled
 * or is told to play, and killing it when the component is destroyed. Two-leg sequences insert the
 * second leg at the first one's duration and end it on the pose the first began from, so the loop
 * closes without a jump. The play methods stop what is already running before they build again,
 * since two sequences on one property would fight. LoadingTextAnim differs: it steps a label from
 * a coroutine.
 */
#include "ui/effects/IdleAnims.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "ui/effects/EffectTweens.h"

using Engine::Ease;
using Engine::Vector3;
namespace Tw = Engine::Tweening;

namespace {
Engine::TweenManager& Tweens() {
    return Engine::TweenManager::Instance();
}
}  // namespace

void BGLoop::Start() {
    auto* rect = Engine::UI::RectTransform::Ensure(gameObject());
    // The target is an absolute anchored position, so x is drawn to 0 as well; a background placed
    // off x = 0 would drift sideways while it scrolls.
    tween = EffectTweens::AnchorPos(rect, {0, -rect->size().y}, timeMove)
                .SetEase(Ease::Linear)
                .SetLoops(-1)
                .SetUpdate(true);
}

void BGLoop::OnDestroy() {
    tween.Kill();
}

void UpDownAnimation::Start() {
    Engine::RandomGenerator& random = EffectTweens::Random();
    if (randomDistance) distance = random.Range(distantRandom1, distantRandom2);
    if (randomTime) timeDo = random.Range(timeRandom1, timerandom2);
    const Vector3 p = transform()->localPosition();
    const Vector3 up{0, distance, 0};
    // Moved to the top before the sequence is built, because the first leg goes down from there.
    // With a resting y of 10 and a distance of 0.1 the path is 10.1, 9.9, 10.1, centred on the
    // resting place.
    transform()->SetLocalPosition(p + up);
    sequence = Tweens()
                   .CreateSequence()
                   .Insert(0, Tw::DOLocalMove(transform(), p - up, timeDo).SetEase(Ease::InOutSine))
                   .Insert(timeDo, Tw::DOLocalMove(transform(), p + up, timeDo).SetEase(Ease::InOutSine))
                   .SetLoops(-1)
                   .SetUpdate(true);
}

void UpDownAnimation::OnDestroy() {
    sequence.Kill();
}

void RotateAnim::Start() {
    Engine::Ref<Engine::Transform> ref(transform());
    const Engine::Quaternion start = transform()->rotation();
    const Vector3 turn = targetRotate;
    // Added about the world axes: the turn so far goes in front of where it started.
    tween = Tweens()
                .Float(0, 1, time,
                       [ref, start, turn](float v) {
                           // Each step is worked out from the starting rotation and not from the
                           // last frame, so rounding does not build up. With the default 360 about
                           // z, v = 0.25 gives 90 degrees; a targetRotate that is not a whole turn
                           // snaps back at each loop.
                           if (ref) ref->SetRotation(Engine::Quaternion::Euler(turn * v) * start);
                       })
                .SetTarget(transform())
                .SetLiveness([ref] { return static_cast<bool>(ref); })
                .SetEase(Ease::Linear)
                .SetLoops(-1)
                .SetUpdate(true);
}

void RotateAnim::OnDestroy() {
    tween.Kill();
}

void ClockWiseAnimation::Awake() {
    if (!rect) rect = Engine::UI::RectTransform::Ensure(gameObject());
}

void ClockWiseAnimation::OnEnable() {
    // Enabling can happen many times, so the earlier swing is dropped before a new one is built on
    // the same transform.
    sequence.Kill();
    Engine::Transform* t = rect ? rect->transform() : transform();
    t->SetLocalEulerAngles({0, 0, 89});
    sequence = Tweens()
                   .CreateSequence()
                   .Insert(0, EffectTweens::LocalAngleZ(t, -89, timeDo).SetEase(Ease::InOutSine))
                   .Insert(timeDo, EffectTweens::LocalAngleZ(t, 89, timeDo).SetEase(Ease::InOutSine))
                   .SetLoops(-1)
                   .SetUpdate(true);
}

void ClockWiseAnimation::OnDestroy() {
    sequence.Kill();
}

void ClockWiseAnimation::StopClock() {
    sequence.Kill();
}

// For a turn about z alone, the quaternion's z is the sine of half the angle, not the angle
// itself. At -80 degrees it is about -0.64, which gives 5; at 0 it is 0, which gives 3; at +60 it
// is 0.5, which gives 2. The order of the tests matters, since the first two ranges overlap just
// below -0.6 and the first one wins.
int ClockWiseAnimation::GetMultiplyByAngle() const {
    const Engine::Transform* t = rect ? rect->transform() : transform();
    const float q = t->localRotation().z;
    if (q <= -0.6f) return 5;
    if (q >= -0.6111111f && q < -0.21111111f) return 4;
    if (q >= -0.2f && q < 0.44444445f) return 3;
    return 2;
}

void NotificationAnim::Awake() {
    // The resting place must be stored before PlayEffect, which goes through StopEffect and writes
    // `home` back to the transform.
    home = transform()->localPosition();
    if (autoPlay) PlayEffect();
}

void NotificationAnim::OnDestroy() {
    sequence.Kill();
}

void NotificationAnim::PlayEffect() {
    StopEffect();
    Engine::Transform* t = transform();
    // Replaces the TargetScale that StopEffect has just set, so the hop begins squashed. Move and
    // scale then run side by side, and one cycle lasts twice TimeMove, 1 second by default.
    t->SetLocalScale(OriginalScale);
    const Vector3 up = home + Vector3{0, MoveDistance, 0};
    sequence = Tweens()
                   .CreateSequence()
                   .Insert(0, Tw::DOLocalMove(t, up, TimeMove).SetEase(MoveEase))
                   .Insert(0, Tw::DOScale(t, TargetScale, TimeMove).SetEase(ScaleEase))
                   .Insert(TimeMove, Tw::DOLocalMove(t, home, TimeMove).SetEase(MoveEase))
                   .Insert(TimeMove, Tw::DOScale(t, OriginalScale, TimeMove).SetEase(ScaleEase))
                   .SetLoops(-1)
                   .SetUpdate(true);
}

void NotificationAnim::StopEffect() {
    sequence.Kill();
    transform()->SetLocalScale(TargetScale);
    transform()->SetLocalPosition(home);
}

void LoadingTextAnim::OnEnable() {
    StartCoroutine(Run());
}

Engine::Routine LoadingTextAnim::Run() {
    // Counts from 0 to `loop` inclusive and wraps: with loop = 3 the label shows 0, 1, 2, 3 and
    // then 0 repeats, four steps in all. There is no exit condition, so the routine does not end
    // by itself.
    for (int i = 0;; i = i >= loop ? 0 : i + 1) {
        // Looked up again at each step; without a label the step is skipped but the routine goes
        // on.
        if (Engine::UI::Text* text = mainText.Get()) {
            std::string s = prefix;
            for (int k = 0; k < i; ++k) s += parttern;
            text->SetText(s);
        }
        co_await Engine::WaitForSeconds{time};
    }
}

void FadingSpriteRenderer::Start() {
    if (isAutoPlay) PlayEffect(loop);
}

void FadingSpriteRenderer::OnDestroy() {
    Tweens().KillById(GetInstanceID());
}

// The sequence is not kept in a field but tagged with the instance id, which is how StopEffect and
// OnDestroy find it. StopEffect sets the alpha to fadeFull, so `fade` has to be written after it.
// A finite number of loops ends on `fade`; only StopEffect brings fadeFull back.
void FadingSpriteRenderer::PlayEffect(int loops) {
    StopEffect();
    Engine::MeshRenderer* sr = mainSR.Get();
    if (!sr) return;
    sr->color.a = fade;
    Tweens()
        .CreateSequence()
        .Insert(0, EffectTweens::Alpha(sr, fadeFull, timeDo).SetEase(Ease::InOutSine))
        .Insert(timeDo, EffectTweens::Alpha(sr, fade, timeDo2).SetEase(Ease::InOutSine))
        .SetLoops(loops)
        .SetId(GetInstanceID())
        .SetUpdate(true);
}

void FadingSpriteRenderer::StopEffect() {
    Tweens().KillById(GetInstanceID());
    if (Engine::MeshRenderer* sr = mainSR.Get()) sr->color.a = fadeFull;
}

void ScaleAnim::OnEnable() {
    // `played` is not cleared when the object is disabled, so enabling it again does not restart
    // the animation. PlayAnim ignores the flag and can be called at any time.
    if (played || !autoPlay) return;
    played = true;
    PlayAnim();
}

void ScaleAnim::OnDestroy() {
    sequence.Kill();
}

void ScaleAnim::PlayAnim() {
    sequence.Kill();
    Engine::Transform* t = transform();
    t->SetLocalScale(originalScale);
    sequence = Tweens()
                   .CreateSequence()
                   .Insert(0, Tw::DOScale(t, targetScale, time).SetEase(Ease::InOutSine))
                   .Insert(time, Tw::DOScale(t, originalScale, time2).SetEase(Ease::InOutSine))
                   .SetLoops(-1)
                   .SetUpdate(true);
}

void ScaleAnim::StopAnim() {
    sequence.Kill();
    transform()->SetLocalScale(originalScale);
}

void BouncingAnim::OnEnable() {
    if (played || !autoPlay) return;
    played = true;
    PlayAnim();
}

void BouncingAnim::OnDestroy() {
    xSequence.Kill();
    ySequence.Kill();
}

void BouncingAnim::PlayAnim() {
    xSequence.Kill();
    ySequence.Kill();
    Engine::Transform* t = transform();
    const float o = originalScale;
    t->SetLocalScale(Vector3::one() * o);
    float a = startBouncPower, d = firstBouncTime;
    xSequence = Tweens().CreateSequence();
    ySequence = Tweens().CreateSequence();
    // Each swing pushes x and y by opposite amounts, then flips the sign and divides size and time
    // by softScale, which must not be 0. With the defaults x goes to 1.5, 0.67, 1.22 and 0.85
    // while y goes to 0.5, 1.33, 0.78 and 1.15, in 0.2, 0.13, 0.09 and 0.06 seconds.
    for (int i = 1; i <= numberOfBounc; ++i) {
        xSequence.Append(EffectTweens::ScaleAxis(t, 0, o + a, d));
        ySequence.Append(EffectTweens::ScaleAxis(t, 1, o - a, d));
        d /= softScale;
        // `d` has already been shortened here, so the return to the resting scale takes about 0.04
        // seconds with the defaults.
        if (i == numberOfBounc) {
            xSequence.Append(EffectTweens::ScaleAxis(t, 0, o, d));
            ySequence.Append(EffectTweens::ScaleAxis(t, 1, o, d));
        }
        a = -a / softScale;
    }
    // The rest is a tween from the resting scale to itself. Both sequences get the same durations
    // throughout, which keeps the two axes in step from loop to loop.
    xSequence.Append(EffectTweens::ScaleAxis(t, 0, o, delayTimePerLoop));
    ySequence.Append(EffectTweens::ScaleAxis(t, 1, o, delayTimePerLoop));
    if (Loop) {
        xSequence.SetLoops(-1).SetUpdate(true);
        ySequence.SetLoops(-1).SetUpdate(true);
    }
}

void BouncingAnim::StopAnim() {
    xSequence.Kill();
    ySequence.Kill();
    transform()->SetLocalScale(Vector3::one() * originalScale);
}

// Writes fields only. A bounce already running keeps the values it was built with until PlayAnim
// runs again.
void BouncingAnim::AutoSetUp() {
    autoPlay = true;
    Loop = true;
    originalScale = 1;
    delayTimePerLoop = 2;
    softScale = 1.5f;
    numberOfBounc = 4;
    startBouncPower = 0.5f;
    firstBouncTime = 0.2f;
    played = false;
}
