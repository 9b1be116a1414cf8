/*
 * Reveals or hides a buyable scene object and switches its navigation obstacles. A first reveal
 * leaves the obstacles to the end of the growth tween, while a later restore sets scale and
 * obstacles at once. Both walk the list that GetNeccessaryComponents fills.
 */
#include "progression/LockedFeature.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"

using namespace Engine;
using namespace Engine::Tweening;

void LockedFeature::FirstUnlock() {
    gameObject()->SetActive(true);
    Transform* body = mainRender ? mainRender.Get() : transform();
    body->SetLocalScale(Vector3{0, 0, 0});
    // The tween may finish after this object is gone, so the callback holds a Ref and checks it.
    Ref<LockedFeature> self(this);
    // Stops a growth still running, so two tweens do not drive one scale.
    growTween.Kill();
    growTween = DOScale(body, 1.0f, kGrowTime).OnComplete([self] {
        if (LockedFeature* f = self.Get()) f->TurnOnOffNavmeshObstacle(true);
    });
}

void LockedFeature::Unlock() {
    TurnOnOffNavmeshObstacle(true);
    gameObject()->SetActive(true);
    Transform* body = mainRender ? mainRender.Get() : transform();
    body->SetLocalScale(Vector3{1, 1, 1});
}

void LockedFeature::Lock() {
    gameObject()->SetActive(false);
}

void LockedFeature::TurnOnOffNavmeshObstacle(bool value) {
    for (Ref<NavMeshObstacle>& o : obstacles)
        if (NavMeshObstacle* obstacle = o.Get()) obstacle->SetEnabled(value);
}

void LockedFeature::GetNeccessaryComponents() {
    std::vector<NavMeshObstacle*> found;
    gameObject()->GetComponentsInChildren<NavMeshObstacle>(found, true);
    obstacles.clear();
    for (NavMeshObstacle* o : found) obstacles.emplace_back(o);
}
