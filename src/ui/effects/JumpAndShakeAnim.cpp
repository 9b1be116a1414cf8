/*
 * Plays a repeating hop-and-wag from one coroutine that starts tweens and then waits as long as
 * they last. Awake records the resting position and pivot, and StopEffect puts the object back to
 * them, so PlayEffect can restart from any point of the cycle. The coroutine has no exit of its
 * own: StopEffect ends it and kills its tweens by instance id. Since it runs on another object's
 * host, OnDestroy must make that call, or the routine would go on using this object's transform.
 */
#include "ui/effects/JumpAndShakeAnim.h"

#include "foundation/CanvasUIExtension.h"
#include "foundation/NuxExtensionsManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "ui/effects/EffectTweens.h"

using Engine::Vector3;

void JumpAndShakeAnim::Awake() {
    // Position and pivot are both stored before PlayEffect, because its call to StopEffect writes
    // them back.
    home = transform()->localPosition();
    homePivot = Engine::UI::RectTransform::Ensure(gameObject())->pivot();
    if (autoPlay) PlayEffect();
}

void JumpAndShakeAnim::OnDestroy() {
    StopEffect();
}

void JumpAndShakeAnim::PlayEffect() {
    StopEffect();
    routine = NuxExtension::NuxExtensionsManager::Instance()->StartCoroutine(Run());
}

void JumpAndShakeAnim::StopEffect() {
    // Must be the same host that PlayEffect started the routine on. The handle is then emptied,
    // which is what IsPlaying reports.
    if (routine) NuxExtension::NuxExtensionsManager::Instance()->StopCoroutine(routine);
    routine = {};
    Engine::TweenManager::Instance().KillById(GetInstanceID());
    // `home` was read under homePivot, so the pivot is restored first and the position is written
    // last.
    if (auto* rect = GetComponent<Engine::UI::RectTransform>()) rect->SetPivot(homePivot);
    transform()->SetLocalRotation(Engine::Quaternion::identity());
    transform()->SetLocalScale(normalScale);
    transform()->SetLocalPosition(home);
}

Engine::Routine JumpAndShakeAnim::Run() {
    namespace Tw = Engine::Tweening;
    const int id = GetInstanceID();
    Engine::Transform* t = transform();
    auto* rect = Engine::UI::RectTransform::Ensure(gameObject());
    // Every tween of the effect is tagged, unscaled; every wait is on real time.
    auto tag = [id](Engine::Tween tween) { return tween.SetId(id).SetUpdate(true); };
    // x and z are read when the move is started, so it changes only the height and keeps whatever
    // offset the last pivot change left.
    auto moveY = [t](float y, float duration) {
        const Vector3 p = t->localPosition();
        return Tw::DOLocalMove(t, {p.x, y, p.z}, duration);
    };
    CanvasUIExtension::SetPivot(rect, step1Pivot);
    co_await Engine::WaitForEndOfFrame{};
    // Heights are measured with the first pivot, which the hop and the drop both use; measured
    // with the pivot it had at rest, the icon would land higher than it started.
    const float baseY = t->localPosition().y;
    for (;;) {
        tag(Tw::DOScale(t, stretchScale, timeStretch));
        co_await Engine::WaitForSecondsRealtime{timeStretch};
        // The scale and the rise start together and share timeMove, so one wait covers both.
        tag(Tw::DOScale(t, normalScale, timeMove));
        tag(moveY(baseY + moveDistance, timeMove).SetEase(moveUpEase));
        co_await Engine::WaitForSecondsRealtime{timeMove};
        CanvasUIExtension::SetPivot(rect, step2Pivot);
        co_await Engine::WaitForEndOfFrame{};
        // From upright to one side is half a full swing, so it gets half the time and the speed
        // stays even: 15 degrees in 0.05 seconds, then 30 in 0.1.
        tag(EffectTweens::LocalAngleZ(t, -shakeAngle, timeShake / 2).SetEase(Engine::Ease::Linear));
        co_await Engine::WaitForSecondsRealtime{timeShake / 2};
        // Each pass starts and ends at -shakeAngle. With the defaults the three passes take 0.6
        // seconds, and the half swings before and after bring the wag to 0.7.
        for (int i = 0; i < 3; ++i) {
            tag(EffectTweens::LocalAngleZ(t, shakeAngle, timeShake).SetEase(Engine::Ease::Linear));
            co_await Engine::WaitForSecondsRealtime{timeShake};
            tag(EffectTweens::LocalAngleZ(t, -shakeAngle, timeShake).SetEase(Engine::Ease::Linear));
            co_await Engine::WaitForSecondsRealtime{timeShake};
        }
        tag(EffectTweens::LocalAngleZ(t, 0, timeShake / 2).SetEase(Engine::Ease::Linear));
        co_await Engine::WaitForSecondsRealtime{timeShake / 2};
        CanvasUIExtension::SetPivot(rect, step1Pivot);
        co_await Engine::WaitForEndOfFrame{};
        // Drops to the height measured before the loop and not by a relative distance, so errors
        // do not add up from hop to hop.
        tag(moveY(baseY, timeMove2).SetEase(moveDownEase));
        co_await Engine::WaitForSecondsRealtime{timeMove2};
        tag(Tw::DOScale(t, stretchScale2, timeStretch2));
        co_await Engine::WaitForSecondsRealtime{timeStretch2};
        tag(Tw::DOScale(t, normalScale, timeStretch2));
        co_await Engine::WaitForSecondsRealtime{timeStretch2};
        co_await Engine::WaitForSecondsRealtime{timeDelay};
        CanvasUIExtension::SetPivot(rect, step1Pivot);
        co_await Engine::WaitForEndOfFrame{};
    }
}
