/*
 * Each spawn puts every live part back at its start position with zero scale, then runs the
 * outward move and a two-stage scale tween side by side.
 */
#include "characters/BurstEffect.h"

#include "platform/tween/TransformTweens.h"

void BurstEffect::Awake() {
    isAutoRecyle = true;
    timeAutoRecyle = time;
}

void BurstEffect::OnSpawn() {
    timeAutoRecyle = time;
    RecylableObject::OnSpawn();
    // At the default 0.6 s, swelling takes 0.21 s and shrinking the other 0.39 s, ending with the
    // move.
    const float grow = time * 0.35f;
    for (const Part& p : parts) {
        Engine::Transform* t = p.transform.Get();
        if (!t) continue;
        t->SetLocalPosition(p.from);
        t->SetLocalScale(Engine::Vector3::zero());
        Engine::Tweening::DOLocalMove(t, p.to, time).SetEase(Engine::Ease::OutQuad);
        Engine::Ref<Engine::Transform> ref(t);
        const float rest = time - grow;
        Engine::Tweening::DOScale(t, p.size, grow).SetEase(Engine::Ease::OutBack).OnComplete([ref, rest] {
            if (Engine::Transform* part = ref.Get())
                Engine::Tweening::DOScale(part, 0.0f, rest).SetEase(Engine::Ease::InQuad);
        });
    }
}
